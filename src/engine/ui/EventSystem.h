#pragma once
// Routes the pointer to the UI: each frame it finds the topmost raycast-target graphic under the
// pointer and sends enter, exit, down, up, click, drag and scroll events (PointerEvents.h).
//
// Rules:
// - Topmost: the graphic drawn last wins (top canvas over middle over bottom, later siblings
//   over earlier ones); a point outside a clipping mask misses everything the mask clips.
// - Click: sent on release to the object that took the press, only when the release lands on
//   that same object (the click handler under the pointer at release is the pressed one) and no
//   drag has taken over the pointer meanwhile.
// - Drag: a press on an object that handles drags (or inside one, a button in a scroll view)
//   starts a drag once the pointer moved `dragThreshold` pixels; when the drag belongs to another
//   object than the press, the pressed object gets its up event at once and loses the click.
// - Enter/exit: with a mouse they follow hovering; with touch the pointer enters on the press
//   and exits after the release.
//
// The game's touch test: IsPointerOverUI(point) raycasts at once; PressBeganOverUI() tells
// whether the current touch began on UI, which keeps the whole touch from the game.

#include <vector>

#include "engine/ui/PointerEvents.h"

namespace Engine {
class Scene;
}

namespace Engine::UI {

struct PointerInput {
    Vec2 position;          // window pixels, bottom-left origin
    bool touching = false;  // the button or finger is down
    bool hovering = false;  // a mouse is over the window while not pressed (hover events)
    Vec2 scroll;            // wheel steps this frame
};

class EventSystem {
public:
    float DragThreshold() const { return _dragThreshold; }
    void SetDragThreshold(float pixels) { _dragThreshold = pixels; }

    // One frame of pointer handling for the canvases of `scene`.
    void Process(Scene& scene, const PointerInput& input);

    // Objects of the raycast-target graphics under the point, topmost first.
    std::vector<GameObject*> RaycastAll(const Scene& scene, Vec2 screenPoint) const;
    bool IsPointerOverUI(const Scene& scene, Vec2 screenPoint) const;
    // The pointer is down and its press began over a raycast target.
    bool PressBeganOverUI() const { return _wasTouching && _pressBeganOverUI; }
    bool IsTouching() const { return _wasTouching; }

    const PointerEventData& Pointer() const { return _data; }
    // Forgets the pointer (the UI it touched went away); sends exit and up events first.
    void Reset();

private:
    void HandleEnterExit(GameObject* newEnter);
    void Press(GameObject* hit);
    void Release(GameObject* hit);
    void Drag();

    PointerEventData _data;
    std::vector<Ref<GameObject>> _hovered;
    float _dragThreshold = 10;
    bool _wasTouching = false;
    bool _pressBeganOverUI = false;
    bool _hasLast = false;
};

// The nearest object, from `go` up through its ancestors, with an active and enabled component
// implementing handler interface I.
template <class I>
GameObject* GetEventHandler(GameObject* go);

}  // namespace Engine::UI

#include "engine/ui/EventSystem.inl"
