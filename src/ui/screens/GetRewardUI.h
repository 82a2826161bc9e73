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

    ERewardType _rewardType = ERewardType::Coin;
    Engine::Tween _pop;
};
