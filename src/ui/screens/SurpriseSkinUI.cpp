/*
 * Offers one gun skin for a rewarded video and records in _seeAD whether the prize was taken.
 * OnShow copies the offer from its first argument and gives the video button a callback to
 * BtnEvnt_ADGet, which unlocks the skin, announces the change, closes the window and opens the
 * prize screen. OnClose clears the preview and the button, then reads _seeAD to decide whether the
 * reward manager hears of a close without a video.
 */
#include "ui/screens/SurpriseSkinUI.h"

#include <any>
#include <string>

#include "economy/SkinManager.h"
#include "economy/reward/RewardWindowManager.h"
#include "engine/log/Log.h"
#include "engine/settings/SettingsStore.h"
#include "framework/message/MessageCenter.h"
#include "framework/message/MessageID.h"
#include "sdk/RozezaConfig.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/RewardPreview.h"
#include "ui/screens/RewardScreenFx.h"

void SurpriseSkinUI::OnInitialize(Engine::Transform* uiRoot) {
    SurpriseSkinUIBase::OnInitialize(uiRoot);
    if (Btn_Close) Btn_Close->onClick.AddListener(this, &SurpriseSkinUI::BtnEvnt_Close);
    // Built after the base call, which finds the widgets, because it takes the button's pointer
    // here.
    _btnDelay = std::make_unique<UIBtnDelay>(Btn_Close.Get(), RozezaConfig::DelayGiveUp);
}

void SurpriseSkinUI::OnShow(const UIArgs& paras) {
    if (_btnDelay) _btnDelay->Show();
    _seeAD = false;
    // The pointer form of any_cast gives null for another type instead of throwing, so a wrong
    // argument counts as a missing one.
    const auto* data = paras.empty() ? nullptr : std::any_cast<RewardWindowSkinData>(&paras[0]);
    // An empty record replaces the last showing's offer, so an old skin cannot be paid out.
    _data = data ? *data : RewardWindowSkinData{};
    bool videoShown = false;
    if (_data.skinData) {
        RewardScreenFx::ShowPreview(
            RImg_RawImage.Get(),
            RewardPreview::ShowSkin(_data.skinType, _data.skinData->SourceName));
        videoShown = RewardScreenFx::SetRewardButton(
            Btn_ADGet.Get(), ERewardVideoScene::SurpriseSkin, true,
            std::to_string(_data.skinData->ID), [this] { BtnEvnt_ADGet(); });
    } else {
        Engine::Log::Error("SurpriseSkinUI: opened without a skin", NAME);
        RewardScreenFx::ShowPreview(RImg_RawImage.Get(), Engine::kNoHandle);
        RewardScreenFx::SetRewardButton(Btn_ADGet.Get(), ERewardVideoScene::SurpriseSkin, false, "",
                                        nullptr);
    }
    // Without a video to watch, giving up is the only way out: no waiting for it.
    if (!videoShown && _btnDelay) _btnDelay->ShowNow();
    _pop.Kill();
    _pop = RewardScreenFx::PopIn(Tran_UIRoot ? Tran_UIRoot->Find("Image") : nullptr);
}

void SurpriseSkinUI::BtnEvnt_ADGet() {
    // One prize per showing: a second video requested before the window closed pays nothing.
    if (!_data.skinData || _seeAD || !UIManager::Instance().IsTheUIShowing(NAME)) return;
    // Set before CloseGameUI, since OnClose reads it; otherwise a taken prize would also count as
    // giving up.
    _seeAD = true;
    Engine::SettingsStore::Transaction group;
    SkinManager::Instance().UnlockSkinAndSetCurrent(_data.skinType, _data.skinData->ID);
    // Sent after the unlock, so that a listener asking for the current skin gets the new one.
    MessageCenter::SendMessage(MessageID::CHECK_SKIN_CHANGE_GUN);
    UIManager& ui = UIManager::Instance();
    ui.CloseGameUI(NAME);
    ui.ShowGameUI("GetRewardUI", {ERewardType::GunSkin, _data.skinData});
}

void SurpriseSkinUI::BtnEvnt_Close() {
    UIManager::Instance().CloseGameUI(NAME);
}

void SurpriseSkinUI::OnClose() {
    if (_btnDelay) _btnDelay->Close();
    // Also replaces the callback that captured this window.
    RewardScreenFx::SetRewardButton(Btn_ADGet.Get(), ERewardVideoScene::SurpriseSkin, false, "",
                                    nullptr);
    RewardPreview::ClearSkin();
    RewardScreenFx::ShowPreview(RImg_RawImage.Get(), Engine::kNoHandle);
    if (!_seeAD) RewardWindowManager::Instance().CloseRewardWindowWithoutAD();
}
