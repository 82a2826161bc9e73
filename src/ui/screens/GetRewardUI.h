#pragma once
// The prize screen after a watched reward video: the coins (counting up from 0) or the won
// skin's icon, over slowly turning rays and a glow, with the sound of winning. "Close" only
// closes it; it triggers no ad.

#include <string_view>

#include "economy/reward/RewardTypes.h"
#include "engine/tween/Tween.h"
#include "ui/screens/GetRewardUIBase.h"

class GetRewardUI : public GetRewardUIBase {
public:
    static constexpr std::string_view NAME = "GetRewardUI";
    static constexpr float kCountSeconds = 0.8f;
    // On a screen wider than tall the prize (rays, name, icon, "Collect") is drawn at kWideScale
    // and raised by kWideLift canvas units, so it sits above the menu's START instead of over it;
    // the dim still covers the whole screen.
    static constexpr float kWideScale = 0.68f, kWideLift = 110.0f;

    void OnInitialize(Engine::Transform* uiRoot) override;
    // Arguments: ERewardType, then the coin count (int32_t) for Coin or the record
    // (const GunSkinData*) for GunSkin. Malformed arguments are logged and show no prize.
    void OnShow(const UIArgs& paras) override;
    void OnClose() override;

    ERewardType RewardType() const { return _rewardType; }

private:
    void BtnEvnt_Close();
    void ShowCoins(int32_t coins);
    void ShowSkin(const Assets::Config::GunSkinData& record);
    void StopCount();
    void FitToScreen();

    ERewardType _rewardType = ERewardType::Coin;
    Engine::Tween _pop;
};
