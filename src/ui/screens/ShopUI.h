#pragma once
// The gun skin shop, opened from the menu: every gun skin in a scrolling grid, a 3D preview of
// the selected one, and equipping, buying with coins or unlocking by a rewarded video (the gun
// page, ShopUI_GunSkinObj.h). Closing sends "CHECK_SKIN_CHANGE_GUN" so the water gun takes on
// the equipped skin.
//
// The preview's view (request kind ShopUI) is held from the first visit on and never cleared:
// its loaded models wait for the next visit, and its texture costs no pass while the shop is
// closed (SkinViewManager.h). The coin counter is brought in front of the shop while it shows,
// since the prices are paid from it.
//
// The shop's background covers the whole screen, so while it shows, the cameras that draw the
// level into the window under the UI are switched off (a menu frame's drawing is mostly that
// level and its dirt); closing switches exactly those back on.

#include <memory>
#include <string_view>
#include <vector>

#include "economy/ESkinType.h"
#include "engine/scene/Object.h"
#include "ui/screens/ShopUIBase.h"
#include "ui/screens/ShopUI_GunSkinObj.h"

namespace Engine {
class Camera;
}

class ShopUI : public ShopUIBase {
public:
    static constexpr std::string_view NAME = "ShopUI";

    std::unique_ptr<ShopUI_GunSkinObj> GunSkinObj;

    void OnInitialize(Engine::Transform* uiRoot) override;
    void OnShow(const UIArgs& paras) override;
    void OnClose() override;
    // The grid's view changed size: the list recomputes its scroll range and refills in place.
    void OnFitChanged() override;

    // Puts the shop view's picture of `sourceName` on the preview image.
    void ShowSkin(ESkinType type, std::string_view sourceName);

private:
    void BtnEvnt_Back();

    void HideSceneCameras();
    void RestoreSceneCameras();

    bool _open = false;
    std::vector<Engine::Ref<Engine::Camera>> _hiddenCameras;
};
