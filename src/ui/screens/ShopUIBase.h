#pragma once
// Layout of the skin shop: the back button, the raw image showing the preview, the page toggle
// (the gun page is the only one) and the root object of the gun page.
//
// The template is laid out for a portrait screen (the preview stage above the grid). While the
// screen is wider than tall, the stage and the preview move to the left half and the tab and
// the grid to the right half, at the same sizes; the check runs at every frame the shop shows,
// so a turned or resized window is followed.

#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Object.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Toggle.h"
#include "ui/framework/UIBase.h"
#include "ui/widgets/UIButton.h"

class ShopUIBase : public UIBase {
public:
    Engine::Transform* Tran_UIRoot = nullptr;
    Engine::Ref<UIButton> Btn_Back;
    Engine::Ref<Engine::UI::RawImage> RImg_Preview;
    Engine::Ref<Engine::UI::Toggle> Tog_GunOption;
    Engine::Ref<Engine::GameObject> Gobj_GunSkinObj;

    ShopUIBase() = default;
    ~ShopUIBase() override;

    EUICanvas GetUICanvas() override { return EUICanvas::Top; }
    void OnInitialize(Engine::Transform* uiRoot) override;

    // Arranges the stage, preview, tab and grid for the screen's current shape; OnFitChanged
    // runs when that moved them.
    void FitToScreen();
    virtual void OnFitChanged() {}
    bool IsLandscape() const { return _landscape; }

private:
    class LayoutWatch;
    struct Placement {
        Engine::Vec2 anchorMin, anchorMax, offsetMin, offsetMax;
    };
    struct Placed {
        Engine::Transform* transform = nullptr;
        Placement portrait, landscape;
    };
    std::vector<Placed> _placed;
    bool _landscape = false;
    Engine::Ref<LayoutWatch> _watch;
};
