/*
 * Turns one pointer sample per Process call into enter, exit, press, drag, click and scroll
 * events. Process finds the topmost object under the pointer, compares the touch state with the
 * previous call, and chooses Press, Drag or Release from the change. These steps share _data,
 * which remembers the pressed and dragged objects between calls and is also what handlers receive.
 * HandleEnterExit keeps _hovered as the chain from the hit object up to its root.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"

namespace Engine::UI {

std::vector<GameObject*> EventSystem::RaycastAll(const Scene& scene, Vec2 p) const {
    std::vector<DrawItem> items = CollectAllDrawItems(scene);
    std::vector<GameObject*> hits;
    // Draw order is bottom first, so walking it backwards puts the topmost hit at the front, where
    // Process takes it.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const DrawItem& d = *it;
        if (!d.hittable || !d.graphic->RaycastTarget()) continue;
        if (d.clipped && !d.clip.Contains(p)) continue;
        if (d.graphic->HitTest(p)) hits.push_back(d.graphic->gameObject());
    }
    return hits;
}

bool EventSystem::IsPointerOverUI(const Scene& scene, Vec2 p) const {
    return !RaycastAll(scene, p).empty();
}

void EventSystem::HandleEnterExit(GameObject* newEnter) {
    GameObject* current = _data.pointerEnter.Get();
    // Only an unchanged, non-null object returns early. With null the code goes on, so hovered
    // entries are still cleared when the hovered object itself has been destroyed.
    if (newEnter && current == newEnter) return;
    // Chain of the new object up to the root.
    std::vector<GameObject*> newChain;
    for (GameObject* g = newEnter; g; g = g->Parent()) newChain.push_back(g);
    auto inNew = [&](GameObject* g) {
        return std::find(newChain.begin(), newChain.end(), g) != newChain.end();
    };
    // Exit the hovered objects that are not above the new one (innermost first).
    std::vector<Ref<GameObject>> keep;
    for (auto& ref : _hovered) {
        GameObject* g = ref.Get();
        // Objects destroyed since the last call are dropped without an exit event.
        if (!g) continue;
        if (inNew(g)) {
            keep.push_back(ref);
            continue;
        }
        ExecuteEvent<IPointerExitHandler>(g,
                                          [&](IPointerExitHandler& h) { h.OnPointerExit(_data); });
    }
    _hovered = keep;
    // Exit handlers above still see the old object in pointerEnter; enter handlers below see the
    // new one.
    _data.pointerEnter = newEnter;
    // Enter the new chain below the part already hovered (outermost first, like a tree walk).
    std::vector<GameObject*> entering;
    // Moving from one child to its sibling leaves their shared parents in _hovered, so only the
    // new sibling is entered.
    for (GameObject* g : newChain) {
        bool already = std::any_of(_hovered.begin(), _hovered.end(),
                                   [&](const Ref<GameObject>& r) { return r.Get() == g; });
        if (!already) entering.push_back(g);
    }
    // _hovered is innermost first: rebuild it as newChain order.
    _hovered.clear();
    for (GameObject* g : newChain) _hovered.emplace_back(g);
    for (auto it = entering.rbegin(); it != entering.rend(); ++it)
        ExecuteEvent<IPointerEnterHandler>(
            *it, [&](IPointerEnterHandler& h) { h.OnPointerEnter(_data); });
}

void EventSystem::Press(GameObject* hit) {
    _data.pressPosition = _data.position;
    _data.delta = {};
    _data.eligibleForClick = true;
    _data.dragging = false;
    _data.useDragThreshold = true;
    _pressBeganOverUI = hit != nullptr;
    HandleEnterExit(hit);
    GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(
        hit, [&](IPointerDownHandler& h) { h.OnPointerDown(_data); });
    // When no object takes the pointer-down, the click handler counts as pressed, so a click-only
    // object such as a Button can still match on release.
    if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(hit);
    _data.pointerPress = pressed;
    _data.rawPointerPress = hit;
    _data.clickCount = 1;
    GameObject* drag = GetEventHandler<IDragHandler>(hit);
    _data.pointerDrag = drag;
    // Sent before any movement, which lets the handler clear useDragThreshold and have the drag
    // begin at the next Drag call.
    if (drag)
        ExecuteEvent<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(_data); });
}

void EventSystem::Release(GameObject* hit) {
    GameObject* pressed = _data.pointerPress.Get();
    // The up event goes to the object that was pressed, even if the pointer has since moved off
    // it.
    ExecuteEvent<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(_data); });
    GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(hit);
    // Press and release may hit different graphics, as long as both resolve to the same object.
    if (pressed && pressed == clickHandler && _data.eligibleForClick)
        ExecuteEvent<IPointerClickHandler>(
            pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(_data); });
    if (GameObject* drag = _data.pointerDrag.Get(); drag && _data.dragging)
        ExecuteEvent<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(_data); });
    _data.eligibleForClick = false;
    _data.pointerPress.Reset();
    _data.rawPointerPress.Reset();
    _data.pointerDrag.Reset();
    _data.dragging = false;
}

void EventSystem::Drag() {
    GameObject* drag = _data.pointerDrag.Get();
    if (!drag) return;
    bool began = false;
    if (!_data.dragging) {
        // Distance is measured from the press position, not per call, so slow movement adds up: an
        // offset of (3, 4) counts as 5.
        Vec2 moved = _data.position - _data.pressPosition;
        if (_data.useDragThreshold && moved.Length() < _dragThreshold) return;
        ExecuteEvent<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(_data); });
        _data.dragging = true;
        began = true;
    }
    // An object that is both pressed and dragged keeps its press, so it can still click on
    // release.
    if (GameObject* pressed = _data.pointerPress.Get(); pressed && pressed != drag) {
        // The drag takes the pointer over: the press ends here and will not click.
        ExecuteEvent<IPointerUpHandler>(pressed,
                                        [&](IPointerUpHandler& h) { h.OnPointerUp(_data); });
        _data.eligibleForClick = false;
        _data.pointerPress.Reset();
        _data.rawPointerPress.Reset();
    }
    // The call that begins a drag also sends a first OnDrag, even without movement; later calls
    // need a non-zero delta.
    if (began || _data.delta.x != 0 || _data.delta.y != 0)
        ExecuteEvent<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(_data); });
}

void EventSystem::Process(Scene& scene, const PointerInput& input) {
    // Without a previous sample the delta is zero, so a new touch does not report a jump from
    // where the last one ended.
    _data.delta = _hasLast ? input.position - _data.position : Vec2{};
    _data.position = input.position;
    _hasLast = input.touching || input.hovering;
    _data.scrollDelta = input.scroll;

    GameObject* hit = nullptr;
    // The call that ends a touch still needs a raycast, because Release compares the object under
    // the pointer with the pressed one.
    if (input.touching || input.hovering || _wasTouching) {
        std::vector<GameObject*> hits = RaycastAll(scene, input.position);
        if (!hits.empty()) hit = hits.front();
    }
    _data.pointerCurrentRaycast = hit;

    if (input.touching && !_wasTouching) {
        Press(hit);
    } else if (input.touching) {
        HandleEnterExit(hit);
        Drag();
    } else if (_wasTouching) {
        Release(hit);
        // After the release a hovering pointer keeps its object entered, while a lifted finger
        // leaves everything.
        HandleEnterExit(input.hovering ? hit : nullptr);
    } else {
        HandleEnterExit(input.hovering ? hit : nullptr);
    }
    _wasTouching = input.touching;
    if (!input.touching) _pressBeganOverUI = false;

    // The hit is null when the pointer neither touches nor hovers and no touch has just ended, so
    // scrolling is then ignored.
    if ((input.scroll.x != 0 || input.scroll.y != 0) && hit)
        ExecuteHierarchy<IScrollHandler>(hit, [&](IScrollHandler& h) { h.OnScroll(_data); });
}

// Ends a running touch with no object under it, so the release steps run before everything hovered
// is exited. Clearing _hasLast makes the next sample start with a zero delta.
void EventSystem::Reset() {
    if (_wasTouching) Release(nullptr);
    HandleEnterExit(nullptr);
    _wasTouching = false;
    _pressBeganOverUI = false;
    _hasLast = false;
}

}  // namespace Engine::UI
