/*
 * Offers a hidden prize for one video. OnShow clears the last showing's state, has ReadArgs check
 * the new prize and registers BtnEvnt_ADGet as the video's reward. That method marks the prize as
 * earned, closes the window and then pays out, while OnClose uses the mark to tell an earned prize
 * from a window given up.
 */
#include "ui/screens/LuckyBoxUI.h"

#include <any>

#include "economy/PlayerData.h"
#include "economy/SkinManager.h"
#include "economy/reward/RewardWindowManager.h"
#include "engine/log/Log.h"
#include "engine/settings/SettingsStore.h"
#include "framework/message/MessageCenter.h"
#include "framework/message/MessageID.h"
#include "sdk/AdConst.h"
#include "sdk/RozezaConfig.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/RewardPreview.h"
#include "ui/screens/RewardScreenFx.h"

void LuckyBoxUI::OnInitialize(Engine::Transform* uiRoot) {
    LuckyBoxUIBase::OnInitialize(uiRoot);
    if (Btn_Close) Btn_Close->onClick.AddListener(this, &LuckyBoxUI::BtnEvnt_Close);
    _btnDelay = std::make_unique<UIBtnDelay>(Btn_Close.Get(), RozezaConfig::DelayGiveUp);
}

// Coins need a count of at least 1 and a skin needs a record. The box type is stored before the
// prize is checked, so only the return value tells whether there is something to win.
bool LuckyBoxUI::ReadArgs(const UIArgs& paras) {
    if (paras.size() < 2) return false;
    const auto* type = std::any_cast<ELuckyBoxType>(&paras[0]);
    if (!type) return false;
    _boxType = *type;
    if (_boxType == ELuckyBoxType::Coin) {
        const auto* coins = std::any_cast<int32_t>(&paras[1]);
        if (!coins || *coins < 1) return false;
        _coinNum = *coins;
        return true;
    }
    const auto* data = std::any_cast<RewardWindowSkinData>(&paras[1]);
    if (!data || !data->skinData) return false;
    _data = *data;
    return true;
}

void LuckyBoxUI::OnShow(const UIArgs& paras) {
    // The delay starts before anything else, so that ShowNow can cut it short once it is known
    // whether a video is ready.
    if (_btnDelay) _btnDelay->Show();
    _seeAD = false;
    _data = {};
    _coinNum = 0;
    const bool valid = ReadArgs(paras);
    RewardScreenFx::ShowPreview(RImg_RawImage.Get(), RewardPreview::ShowBox());
    bool videoShown = false;
    if (valid) {
        videoShown = RewardScreenFx::SetRewardButton(Btn_ADGet.Get(), ERewardVideoScene::LuckyBox,
                                                     true, std::string(Const::DefaultADParam),
                                                     [this] { BtnEvnt_ADGet(); });
    } else {
        Engine::Log::Error("LuckyBoxUI: opened without a box type and its prize", NAME);
        RewardScreenFx::SetRewardButton(Btn_ADGet.Get(), ERewardVideoScene::LuckyBox, false, "",
                                        nullptr);
    }
    // Without a video to watch, giving up is the only way out: no waiting for it.
    if (!videoShown && _btnDelay) _btnDelay->ShowNow();
    _pop.Kill();
    _pop = RewardScreenFx::PopIn(Tran_UIRoot ? Tran_UIRoot->Find("Image") : nullptr);
}

void LuckyBoxUI::BtnEvnt_ADGet() {
    UIManager& ui = UIManager::Instance();
    // One prize per showing: a second video requested before the window closed pays nothing.
    if (_seeAD || !ui.IsTheUIShowing(NAME)) return;
    // Set before the window closes, because OnClose reads it and would otherwise treat the window
    // as given up.
    _seeAD = true;
    // The prize and whatever the screens it opens write reach the file as one group.
    Engine::SettingsStore::Transaction group;
    ui.CloseGameUI(NAME);
    if (_boxType == ELuckyBoxType::Coin) {
        PlayerData::Instance().AddCoin(_coinNum);
        // GetRewardUI casts to exact types, so the count has to stay an int32_t. It is still there
        // after the close, since OnClose leaves the prize fields alone.
        ui.ShowGameUI("GetRewardUI", {ERewardType::Coin, _coinNum});
        return;
    }
    // The skin is unlocked and made current before the message goes out, so a listener that asks
    // for the current skin finds the new one.
    SkinManager::Instance().UnlockSkinAndSetCurrent(_data.skinType, _data.skinData->ID);
    MessageCenter::SendMessage(MessageID::CHECK_SKIN_CHANGE_GUN);
    ui.ShowGameUI("GetRewardUI", {ERewardType::GunSkin, _data.skinData});
}

void LuckyBoxUI::BtnEvnt_Close() {
    UIManager::Instance().CloseGameUI(NAME);
}

void LuckyBoxUI::OnClose() {
    if (_btnDelay) _btnDelay->Close();
    // Removes the reward callback, which holds a pointer to this window.
    RewardScreenFx::SetRewardButton(Btn_ADGet.Get(), ERewardVideoScene::LuckyBox, false, "",
                                    nullptr);
    RewardPreview::ClearBox();
    // ClearBox has released the stage, so the image is given no texture and hidden instead of
    // keeping the old handle.
    RewardScreenFx::ShowPreview(RImg_RawImage.Get(), Engine::kNoHandle);
    // Also reached after malformed arguments, where no prize could be earned.
    if (!_seeAD) RewardWindowManager::Instance().CloseRewardWindowWithoutAD();
}
