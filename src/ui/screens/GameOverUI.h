#pragma once
// The result screen after a cleaned level. It pays the level's coins once per showing: the plain
// amount when the player leaves, or five times the amount at once after a watched rewarded video
// (never both). After a normal level it also fills the challenge progress by 30 points over a
// second and announces a newly reached challenge level. Next and back appear two seconds late;
// both hand over to the game flow and then announce the exit with the level's track.
//
// Presentation: the card slides up into place when the screen opens, the buttons ease in as they
// appear, the coin line turns to the multiplied amount with a punch after the video, and the next
// and back buttons move up into the video button's place whenever it is hidden.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "ui/screens/GameOverUIBase.h"
#include "ui/widgets/UIBtnDelay.h"

class GameOverUI : public GameOverUIBase {
public:
    static constexpr std::string_view NAME = "GameOverUI";
    static constexpr int kButtonDelaySeconds = 2;
    static constexpr float kProgressSeconds = 1.0f;
    // The card slides up from below the screen when it opens, in canvas units and seconds.
    static constexpr float kSlideDistance = 1500.0f;
    static constexpr float kSlideSeconds = 0.45f;
    // The next and back buttons move up into the place of a hidden video button.
    static constexpr float kVideoButtonStep = 145.0f;
    static constexpr float kCloseGapSeconds = 0.25f;
    // The card's half height and the room kept free above it (the coin counter) and below it
    // (the banner), in canvas units: on a short screen the card shrinks to fit between them.
    static constexpr float kCardHalfHeight = 520.0f;
    static constexpr float kCardMargin = 175.0f;
    // With the clean model shown in front of the card (after every level), the progress, the
    // coins and the buttons sit below the model instead of over it, the two exit buttons side by
    // side, and the card reaches this far below its middle.
    static constexpr float kFrontCardBottom = 875.0f;
    // Localized texts: titles and next-button labels after a normal / a challenge level.
    static constexpr int32_t kTitleNormal = 1, kTitleChallenge = 2;
    static constexpr int32_t kNextNormal = 3, kNextChallenge = 4;

    void OnInitialize(Engine::Transform* uiRoot) override;
    void OnShow(const UIArgs& paras) override;
    void OnClose() override;

    bool HasGetMulti() const { return _hasGetMulti; }
    bool IsNormalLv() const { return _isNormalLv; }
    int32_t CoinNum() const { return _coinNum; }
    static constexpr float kPraiseDelay = 0.3f, kPraiseSeconds = 0.45f;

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
    // Presentation: the card's slide, the buttons closing the video button's gap, the coin
    // line's punch.
    void SlideIn();
    void FitCard();
    void PlaceCard();
    void CloseVideoGap(bool animate);
    void PunchCoins();
    // The praise word over the card: the next of TextIds::kPraise at every showing, popping in
    // after the card has slid up.
    void ShowPraise();

    int32_t _coinNum = 0;
    bool _hasGetMulti = false;
    bool _isNormalLv = true;
    bool _coinPaid = false;
    bool _modelInFront = false;
    size_t _praiseShown = 0;  // showings so far, to pick the praise word
    std::unique_ptr<UIBtnDelay> _btnNextDelay;
    std::unique_ptr<UIBtnDelay> _btnMenuDelay;
    Engine::Tween _progressTween;
    struct CardPart {
        Engine::Ref<Engine::UI::RectTransform> rect;
        Engine::Vec2 base;
        Engine::Vec2 size;
        Engine::Vec2 front;       // its place while the model is in front of the card
        Engine::Vec2 frontAlone;  // the same without the challenge progress beside it
        Engine::Vec2 frontSize;   // and its size then
        bool belowVideo = false;  // moves up when the video button goes
    };
    std::vector<CardPart> _card;
    float _slide = 0;  // 0: in place, 1: a full kSlideDistance below
    float _lift = 0;   // 0..1 of kVideoButtonStep
    Engine::Tween _slideTween;
    Engine::Tween _liftTween;
    Engine::Tween _coinTween;
    Engine::Tween _praiseTween;
};
