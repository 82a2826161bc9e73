/*
 * Shows one prize, an amount of coins or a skin's icon, and lets it pop in. OnShow stops any count
 * still running, fits the root to the screen's shape, then reads the arguments and hands the prize
 * to ShowCoins or ShowSkin. The sound and the pop-in follow only when the arguments held a valid
 * prize. The close button goes through UIManager by the screen's name, and OnClose stops the count
 * again.
 */
#include "ui/screens/GetRewardUI.h"

#include <any>
#include <string>

#include "economy/SkinManager.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/RewardScreenFx.h"
#include "ui/widgets/TweenNumber.h"

namespace {

// Does nothing for a null widget, so callers can pass a reference's Get() unchecked. It switches
// the widget's whole object, children included.
void SetActive(Engine::Component* widget, bool active) {
    if (widget && widget->gameObject()) widget->gameObject()->SetActive(active);
}

}  // namespace

void GetRewardUI::OnInitialize(Engine::Transform* uiRoot) {
    GetRewardUIBase::OnInitialize(uiRoot);
    if (Btn_Close) Btn_Close->onClick.AddListener(this, &GetRewardUI::BtnEvnt_Close);
}

void GetRewardUI::FitToScreen() {
    if (!Tran_UIRoot) return;
    auto* root = Tran_UIRoot->gameObject()->GetComponent<Engine::UI::RectTransform>();
    if (!root) return;
    const Engine::UI::Rect r = root->GetRect();
    const bool wide = r.width > r.height;
    const float scale = wide ? kWideScale : 1.0f;
    const float lift = wide ? kWideLift : 0.0f;
    // Both corners get the same offset, which shifts the root up without changing its size.
    root->SetOffsetMin({0, lift});
    root->SetOffsetMax({0, lift});
    Tran_UIRoot->SetLocalScale({scale, scale, 1});
    // The dim undoes both, in the root's scaled units.
    Engine::Transform* dim = Tran_UIRoot->Find("Dim");
    auto* dimRect = dim ? dim->gameObject()->GetComponent<Engine::UI::RectTransform>() : nullptr;
    if (!dimRect) return;
    // On a wide screen the lift of 110 becomes -110 / 0.68, about -161.8, which the root's scale
    // draws as -110, and the dim's own scale of about 1.47 brings 0.68 back to 1. On a tall screen
    // this gives 0 and 1.
    dimRect->SetOffsetMin({0, -lift / scale});
    dimRect->SetOffsetMax({0, -lift / scale});
    dim->SetLocalScale({1 / scale, 1 / scale, 1});
}

void GetRewardUI::OnShow(const UIArgs& paras) {
    StopCount();
    FitToScreen();
    // The pointer form of any_cast gives null for another type instead of throwing, so a wrong
    // argument ends in the error branch below. The match is exact: a count stored as anything but
    // int32_t is not found.
    const auto* type = paras.empty() ? nullptr : std::any_cast<ERewardType>(&paras[0]);
    const std::any* prize = paras.size() > 1 ? &paras[1] : nullptr;
    const auto* coins = prize ? std::any_cast<int32_t>(prize) : nullptr;
    // This points at the pointer stored in the argument, so both it and the record it leads to are
    // tested before use.
    const auto* record = prize ? std::any_cast<const Assets::Config::GunSkinData*>(prize) : nullptr;
    if (type && *type == ERewardType::Coin && coins) {
        _rewardType = ERewardType::Coin;
        ShowCoins(*coins);
    } else if (type && *type == ERewardType::GunSkin && record && *record) {
        _rewardType = ERewardType::GunSkin;
        ShowSkin(**record);
    } else {
        Engine::Log::Error("GetRewardUI: opened without a prize", NAME);
        SetActive(Img_CoinIcon.Get(), false);
        SetActive(Img_skinIcon.Get(), false);
        if (Txt_CoinCount) Txt_CoinCount->SetText("");
        return;
    }
    RewardScreenFx::PlayWinSound();
    // The prize itself pops in: the coins with their count, or the skin's icon.
    Engine::Component* prizeWidget = _rewardType == ERewardType::Coin
                                         ? static_cast<Engine::Component*>(Img_CoinIcon.Get())
                                         : static_cast<Engine::Component*>(Img_skinIcon.Get());
    Engine::Transform* prizeRoot = prizeWidget ? prizeWidget->transform() : nullptr;
    if (prizeRoot && _rewardType == ERewardType::Coin) prizeRoot = prizeRoot->Parent();
    // An earlier pop-in is ended first, or two tweens could set the scale of the same object.
    _pop.Kill();
    _pop = RewardScreenFx::PopIn(prizeRoot);
}

void GetRewardUI::ShowCoins(int32_t coins) {
    SetActive(Img_CoinIcon.Get(), true);
    SetActive(Img_skinIcon.Get(), false);
    if (!Txt_CoinCount) return;
    // Counts up from 0; the label ends on the count in decimal.
    if (auto* counter = Txt_CoinCount->gameObject()->GetComponent<TweenNumber>())
        counter->TweenTo(0, coins, kCountSeconds, 0.15f);
    else
        Txt_CoinCount->SetText(std::to_string(coins));
}

void GetRewardUI::ShowSkin(const Assets::Config::GunSkinData& record) {
    SetActive(Img_CoinIcon.Get(), false);
    // Empties the label, which may still hold the count of an earlier coin prize.
    if (Txt_CoinCount) Txt_CoinCount->SetText("");
    SetActive(Img_skinIcon.Get(), true);
    if (Img_skinIcon) Img_skinIcon->SetSprite(SkinManager::GetSkinIcon(record.Icon));
}

// Run on showing as well as on closing: a count left running would go on writing to the label,
// even over the empty text ShowSkin puts there.
void GetRewardUI::StopCount() {
    if (!Txt_CoinCount) return;
    if (auto* counter = Txt_CoinCount->gameObject()->GetComponent<TweenNumber>()) {
        Engine::Tween count = counter->Tweener();
        count.Kill();
    }
}

void GetRewardUI::BtnEvnt_Close() {
    UIManager::Instance().CloseGameUI(NAME);
}

void GetRewardUI::OnClose() {
    StopCount();
}
