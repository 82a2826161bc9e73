#include "ui/screens/MenuUIBase.h"

#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"
#include "ui/screens/ScreenLayout.h"

namespace {

// Keeps the menu's hint off the model. Portrait screens have room between the model and the
// start button, where the template puts it; on a screen wider than tall that band is the
// model's lower half, so the hint moves up to the top, between the left and right buttons. The
// check runs at every frame the menu shows, so a turned or resized window is followed.
class MenuHintFit : public Engine::ComponentBase<MenuHintFit> {
public:
    void Remember() {
        auto* rect = Engine::UI::EnsureRectTransform(gameObject());
        _portrait = {rect->AnchorMin(), rect->AnchorMax(), rect->OffsetMin(), rect->OffsetMax()};
    }

protected:
    void Update() override {
        Engine::Transform* parent = transform()->Parent();
        if (!parent) return;
        const Engine::UI::Rect r = Engine::UI::EnsureRectTransform(parent->gameObject())->GetRect();
        const bool landscape = r.width > r.height;
        if (landscape == _landscape) return;
        _landscape = landscape;
        // Landscape: 940 x 80 centred, 170 below the top (under the coin counter's row).
        const Placement top{{0.5f, 1}, {0.5f, 1}, {-470, -250}, {470, -170}};
        const Placement& place = landscape ? top : _portrait;
        auto* rect = Engine::UI::EnsureRectTransform(gameObject());
        rect->SetAnchors(place.anchorMin, place.anchorMax);
        rect->SetOffsetMin(place.offsetMin);
        rect->SetOffsetMax(place.offsetMax);
    }

private:
    struct Placement {
        Engine::Vec2 anchorMin, anchorMax, offsetMin, offsetMax;
    };
    Placement _portrait{};
    bool _landscape = false;
};

}  // namespace

void MenuUIBase::OnInitialize(Engine::Transform* uiRoot) {
    using namespace ScreenLayout;
    constexpr std::string_view screen = "MenuUI";
    Tran_UIRoot = uiRoot;
    Btn_StartGame = Find<UIButton>(uiRoot, "StartGame", screen);
    Gobj_LeftUp = FindObject(uiRoot, "LeftUp", screen);
    Btn_Skin = Find<UIButton>(uiRoot, "LeftUp/Skin", screen);
    Btn_Level = Find<UIButton>(uiRoot, "LeftUp/Level", screen);
    Gobj_RightUp = FindObject(uiRoot, "RightUp", screen);
    Btn_AdvLevel = Find<UIButton>(uiRoot, "RightUp/AdvLevel", screen);
    if (Engine::GameObject* hint = FindObject(uiRoot, "Hint", screen))
        hint->AddComponent<MenuHintFit>()->Remember();
}
