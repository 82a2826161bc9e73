/*
 * Switches a level list between its template layout and a wide one with more, smaller cards a row.
 * Capture has to run first, while the template's values are still in place, because Apply writes
 * them back before it decides on the wide layout.
 */
#include "ui/screens/LevelListFit.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "ui/dynamic/UIDynamic.h"

namespace {

// A null root, a missing path or an object without a RectTransform gives null; Restore then skips
// that entry.
Engine::UI::RectTransform* RectAt(Engine::Transform* root, const char* path) {
    Engine::Transform* t = root ? root->Find(path) : nullptr;
    return t ? t->gameObject()->GetComponent<Engine::UI::RectTransform>() : nullptr;
}

void Restore(const auto& placed) {
    Engine::UI::RectTransform* rect = placed.rect.Get();
    if (!rect) return;
    rect->SetAnchors(placed.anchorMin, placed.anchorMax);
    rect->SetOffsetMin(placed.offsetMin);
    rect->SetOffsetMax(placed.offsetMax);
}

}  // namespace

void LevelListFit::Capture(Engine::Transform* uiRoot, UIDynamic* list) {
    _root = uiRoot ? uiRoot->gameObject()->GetComponent<Engine::UI::RectTransform>() : nullptr;
    const auto capture = [uiRoot](const char* path) {
        Placed p;
        p.rect = RectAt(uiRoot, path);
        if (Engine::UI::RectTransform* r = p.rect.Get()) {
            p.anchorMin = r->AnchorMin();
            p.anchorMax = r->AnchorMax();
            p.offsetMin = r->OffsetMin();
            p.offsetMax = r->OffsetMax();
        }
        return p;
    };
    _panel = capture("Panel");
    _view = capture("Scroll View");
    _list = list;
    if (list) _perLine = list->maxPerLine;
}

bool LevelListFit::Apply() {
    Engine::UI::RectTransform* root = _root.Get();
    Engine::UI::RectTransform* view = _view.rect.Get();
    UIDynamic* list = _list.Get();
    if (!root || !view || !list) return false;
    const Engine::UI::Rect r = root->GetRect();
    const bool wide = r.width > r.height;
    // Going back to the captured values first means a second Apply starts from the template's
    // offsets, not from the last wide ones, and a tall screen needs no further work.
    Restore(_panel);
    Restore(_view);
    view->transform()->SetLocalScale({1, 1, 1});
    list->maxPerLine = _perLine;
    if (!wide) return false;

    if (Engine::UI::RectTransform* panel = _panel.rect.Get())
        panel->SetOffsetMin({_panel.offsetMin.x, kWidePanelBottom});
    // The view's own rect is the visible area divided by the scale, centred where the visible
    // area is, so the list inside lays out and scrolls in its usual units.
    list->maxPerLine = kWidePerLine;
    // Five cells have four gaps between them: with cells 200 wide and gaps of 10 this is 1040
    // units, drawn about 603 wide at 0.58.
    const float width = kWidePerLine * list->cellWidth + (kWidePerLine - 1) * list->widthSpace;
    // For a root 1080 high, 730 units stay free, and 730 / 0.58 is about 1259 in the view's own
    // units.
    const float height = (r.height - kWideTop - kWideBottom) / kWideScale;
    view->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    view->SetPivot({0.5f, 0.5f});
    view->SetSizeDelta({width, height});
    // The larger margin is at the top, so the centre lies (120 - 230) / 2 = -55, that is 55 units
    // below the root's middle.
    view->SetAnchoredPosition({0, (kWideBottom - kWideTop) * 0.5f});
    view->transform()->SetLocalScale({kWideScale, kWideScale, 1});
    return true;
}
