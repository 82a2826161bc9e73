#include "ui/screens/ShopUIBase.h"

#include "engine/ui/RectTransform.h"
#include "ui/screens/ScreenLayout.h"

// Calls the screen's layout check at every frame while the screen's object is active; the
// screen forgets it when it goes first.
class ShopUIBase::LayoutWatch : public Engine::ComponentBase<ShopUIBase::LayoutWatch> {
public:
    ShopUIBase* screen = nullptr;

protected:
    void Update() override {
        if (screen) screen->FitToScreen();
    }
};

ShopUIBase::~ShopUIBase() {
    if (LayoutWatch* watch = _watch.Get()) watch->screen = nullptr;
}

void ShopUIBase::OnInitialize(Engine::Transform* uiRoot) {
    using namespace ScreenLayout;
    constexpr std::string_view screen = "ShopUI";
    Tran_UIRoot = uiRoot;
    Btn_Back = Find<UIButton>(uiRoot, "Back", screen);
    RImg_Preview = Find<Engine::UI::RawImage>(uiRoot, "Preview", screen);
    Tog_GunOption = Find<Engine::UI::Toggle>(uiRoot, "ToggleGroup/GunOption", screen);
    Gobj_GunSkinObj = FindObject(uiRoot, "GunSkinObj", screen);

    // Landscape places: the stage centred in the left half, the tab and the 1000-wide grid
    // around x = 0.72 of the width (room for both in a 16:9 screen), the same sizes as portrait.
    struct Landscape {
        const char* path;
        Placement place;
    };
    const Landscape landscape[] = {
        {"Stage", {{0.25f, 0.5f}, {0.25f, 0.5f}, {-380, -360}, {380, 280}}},
        {"Preview", {{0.25f, 0.5f}, {0.25f, 0.5f}, {-320, -360}, {320, 280}}},
        {"ToggleGroup", {{0.72f, 1}, {0.72f, 1}, {-500, -170}, {500, -60}}},
        {"GunSkinObj", {{0.72f, 0}, {0.72f, 1}, {-500, 105}, {500, -190}}},
    };
    for (const Landscape& l : landscape) {
        Engine::GameObject* go = FindObject(uiRoot, l.path, screen);
        if (!go) continue;
        auto* rect = Engine::UI::EnsureRectTransform(go);
        Placed p{go->transform(),
                 {rect->AnchorMin(), rect->AnchorMax(), rect->OffsetMin(), rect->OffsetMax()},
                 l.place};
        _placed.push_back(p);
    }
    if (uiRoot) {
        LayoutWatch* watch = uiRoot->gameObject()->AddComponent<LayoutWatch>();
        watch->screen = this;
        _watch = watch;
    }
}

void ShopUIBase::FitToScreen() {
    if (!Tran_UIRoot) return;
    const Engine::UI::Rect r =
        Engine::UI::EnsureRectTransform(Tran_UIRoot->gameObject())->GetRect();
    const bool landscape = r.width > r.height;
    if (landscape == _landscape) return;
    _landscape = landscape;
    for (const Placed& p : _placed) {
        auto* rect = Engine::UI::EnsureRectTransform(p.transform->gameObject());
        const Placement& place = landscape ? p.landscape : p.portrait;
        rect->SetAnchors(place.anchorMin, place.anchorMax);
        rect->SetOffsetMin(place.offsetMin);
        rect->SetOffsetMax(place.offsetMax);
    }
    OnFitChanged();
}
