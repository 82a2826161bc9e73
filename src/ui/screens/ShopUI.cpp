/*
 * Runs the shop's visits around the gun page, which is created once in OnInitialize and then shown
 * and closed with the screen. OnShow switches off scene cameras and records them, and OnClose
 * restores the recorded ones.
 */
#include "ui/screens/ShopUI.h"

#include "economy/EShowSkinType.h"
#include "economy/SkinViewManager.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "framework/message/MessageCenter.h"
#include "framework/message/MessageID.h"
#include "ui/framework/UIManager.h"

void ShopUI::OnInitialize(Engine::Transform* uiRoot) {
    ShopUIBase::OnInitialize(uiRoot);
    if (Btn_Back) Btn_Back->onClick.AddListener(this, &ShopUI::BtnEvnt_Back);
    // Needs the base call above for its root object. OnShow and OnClose use the page untested, so
    // initialization must come first.
    GunSkinObj = std::make_unique<ShopUI_GunSkinObj>(this, Gobj_GunSkinObj.Get());
    GunSkinObj->OnInit();
}

void ShopUI::OnShow(const UIArgs&) {
    FitToScreen();  // before the list measures its view
    GunSkinObj->OnShow();
    // Still false during FitToScreen, so a fit change reported from there cannot refresh the list
    // before the page's OnShow has run.
    _open = true;
    HideSceneCameras();
    UIManager& screens = UIManager::Instance();
    if (screens.IsTheUIShowing("CoinUI")) screens.ShowGameUI("CoinUI");
}

void ShopUI::OnFitChanged() {
    if (_open) GunSkinObj->RefreshList();
}

void ShopUI::OnClose() {
    _open = false;
    RestoreSceneCameras();
    GunSkinObj->OnClose();
    MessageCenter::SendMessage(MessageID::CHECK_SKIN_CHANGE_GUN);
}

void ShopUI::ShowSkin(ESkinType type, std::string_view sourceName) {
    auto rt = SkinViewManager::Instance().ShowSkinView(type, sourceName, EShowSkinType::ShopUI);
    if (RImg_Preview) RImg_Preview->SetTexture(rt ? rt->ColorTexture() : Engine::kNoHandle);
}

void ShopUI::HideSceneCameras() {
    Engine::Scene* scene = Engine::Scene::Active();
    Engine::Camera* ui = UIManager::Instance().UICamera();
    if (!scene || !ui) return;
    for (Engine::Camera* cam : scene->FindObjectsOfType<Engine::Camera>()) {
        // Cameras already off are skipped, so closing does not wake them and a repeated show
        // records none twice. With a UI depth of 10, a camera at 9 is hidden and one at 10 stays
        // on.
        if (cam == ui || !cam->Enabled() || cam->TargetTexture() || cam->depth >= ui->depth)
            continue;
        cam->SetEnabled(false);
        _hiddenCameras.emplace_back(cam);
    }
}

void ShopUI::RestoreSceneCameras() {
    for (auto& cam : _hiddenCameras)
        if (Engine::Camera* c = cam.Get()) c->SetEnabled(true);
    // Emptied so the next visit restores only the cameras it hid itself.
    _hiddenCameras.clear();
}

void ShopUI::BtnEvnt_Back() {
    UIManager::Instance().CloseGameUI(NAME);
}
