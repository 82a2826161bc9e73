#pragma once
// The result screen after a cleaned level. It pays the level's coins once per showing: the plain
// amount when the player leaves, or five times the amount at once after a watched rewarded video
// (never both). After a normal level it also fills the challenge progress by 30 points over a
// second and announces a newly reached challenge level. Next and back appear two seconds late;
// both hand over to the game flow and then announce the exit with the level's track.

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/tween/Tween.h"
#include "ui/screens/GameOverUIBase.h"
#include "ui/widgets/UIBtnDelay.h"

class GameOverUI : public GameOverUIBase {
public:
    static constexpr std::string_view NAME = "GameOverUI";
    static constexpr int32_t ChaProgressPerLv = 30;
    static constexpr int32_t SettlementMultiple = 5;
    static constexpr int kButtonDelaySeconds = 2;
    static constexpr float kProgressSeconds = 1.0f;
    // Localized texts: titles and next-button labels after a normal / a challenge level.
    static constexpr int32_t kTitleNormal = 1, kTitleChallenge = 2;
    static constexpr int32_t kNextNormal = 3, kNextChallenge = 4;

    void OnInitialize(Engine::Transform* uiRoot) override;
    void OnShow(const UIArgs& paras) override;
    void OnClose() override;

    bool HasGetMulti() const { return _hasGetMulti; }
    bool IsNormalLv() const { return _isNormalLv; }
    int32_t CoinNum() const { return _coinNum; }

private:
    void BindingBtnEvent();
    void ShowChaProgress();
    void OnProgressStep(float v);
    void OnProgressComplete(bool full);
    void BtnEvnt_ADGet();
    void BtnEvnt_Back();
    void BtnEvnt_Next();
    // Pays `amount` unless this showing has paid already.
    void PayOnce(int32_t amount);

    int32_t _coinNum = 0;
    bool _hasGetMulti = false;
    bool _isNormalLv = true;
    bool _coinPaid = false;
    std::unique_ptr<UIBtnDelay> _btnNextDelay;
    std::unique_ptr<UIBtnDelay> _btnMenuDelay;
    Engine::Tween _progressTween;
};
