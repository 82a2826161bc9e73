#pragma once
// The lucky box window: a closed box offered for one rewarded video. The box holds what the
// reward window manager picked (coins or a skin); the player learns which only on the prize
// screen. The give-up button appears DelayGiveUp seconds late, or at once when no video is ready
// (it is then the only way out). Closing the window without the video hands the settlement over
// to the ad that was deferred for it.

#include <cstdint>
#include <memory>
#include <string_view>

#include "economy/reward/RewardTypes.h"
#include "engine/tween/Tween.h"
#include "ui/screens/LuckyBoxUIBase.h"
#include "ui/widgets/UIBtnDelay.h"

class LuckyBoxUI : public LuckyBoxUIBase {
public:
    static constexpr std::string_view NAME = "LuckyBoxUI";

    void OnInitialize(Engine::Transform* uiRoot) override;
    // Arguments: ELuckyBoxType, then the coin count (int32_t) for Coin or the
    // RewardWindowSkinData for Skin. Malformed arguments are logged and the video button stays
    // hidden: the player can only give up.
    void OnShow(const UIArgs& paras) override;
    void OnClose() override;

    bool SeeAD() const { return _seeAD; }
    ELuckyBoxType BoxType() const { return _boxType; }
    int32_t CoinNum() const { return _coinNum; }

private:
    void BtnEvnt_ADGet();
    void BtnEvnt_Close();
    bool ReadArgs(const UIArgs& paras);

    std::unique_ptr<UIBtnDelay> _btnDelay;
    bool _seeAD = false;
    ELuckyBoxType _boxType = ELuckyBoxType::Coin;
    RewardWindowSkinData _data;
    int32_t _coinNum = 0;
    Engine::Tween _pop;
};
