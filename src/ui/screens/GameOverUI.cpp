#include "ui/screens/GameOverUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Config/ConfigManger.h"
#include "economy/PlayerData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/UIResources.h"
#include "framework/counter/StoredCounter.h"
#include "framework/message/MessageCenter.h"
#include "framework/message/MessageID.h"
#include "levels/LevelConst.h"
#include "levels/LevelControl_Cha.h"
#include "levels/LevelManager.h"
#include "sdk/ads/AdsController.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/TextIds.h"

namespace {

// Takes a null widget, so callers can pass template parts that were not found.
void SetActive(Engine::Component* widget, bool active) {
    if (widget && widget->gameObject()) widget->gameObject()->SetActive(active);
}

// Where the parts of the card go while the model is shown in front of it: the model stands in
// the card's middle, so what would cover it moves below it. Parts not named keep their place.
struct FrontPlace {
    std::string_view name;
    Engine::Vec2 at;
    Engine::Vec2 size;   // zero: the template's size
    Engine::Vec2 alone;  // zero: `at`; else its place while the challenge progress is hidden
};
// The main camera looks down on the model from above the gun, so the model stands in the upper
// half of the screen: the card reaches up past it, with the title over its top and the praise
// word over the card's edge. Below the model the challenge progress (a small icon with its
// caption under it) and the coins share a row; the unlock tip has a line of its own under them,
// clear of the caption, above the buttons.
constexpr FrontPlace kFrontPlaces[] = {
    {"Panel", {0, -95}, {900, 1560}, {}},
    {"Title", {0, 615}, {}, {}},
    {"Praise", {0, 748}, {}, {}},
    {"ChaLvIcon", {-130, -400}, {150, 150}, {}},
    {"UnlockTip", {0, -578}, {840, 52}, {}},
    {"CoinNum", {200, -420}, {}, {70, -450}},
    {"ADGet", {0, -675}, {}, {}},
    {"Next", {175, -800}, {540, 130}, {}},
    {"Back", {-280, -800}, {320, 100}, {}},
};

const std::string& LocalizedText(int32_t id) {
    return Assets::Config::ConfigManger::Instance().GetTextContent(id);
}

// The ads controller decides how the button looks and keeps the reward. Without a controller,
// switching off still hides the button, while switching on leaves it as it is.
void SetRewardButton(UIButton* button, bool state, const std::string& param,
                     AdsLogic::RewardAction reward) {
    AdsController* ads = AdsController::Instance();
    if (ads && button)
        ads->SetRewardAdBtn(button, ERewardVideoScene::Result, state, param, std::move(reward));
    else if (button && !state)
        button->SetButtonVisible(false);
}

}  // namespace

void GameOverUI::OnInitialize(Engine::Transform* uiRoot) {
    GameOverUIBase::OnInitialize(uiRoot);
    BindingBtnEvent();
    _btnNextDelay = std::make_unique<UIBtnDelay>(Btn_Next.Get(), "", kButtonDelaySeconds);
    _btnMenuDelay = std::make_unique<UIBtnDelay>(Btn_Back.Get(), "", kButtonDelaySeconds);
    // The card: every part but the dim behind it, at its place in the template.
    if (!Tran_UIRoot) return;
    const Engine::Transform* videoButton = Btn_ADGet ? Btn_ADGet->transform() : nullptr;
    const auto* videoRect =
        videoButton ? videoButton->gameObject()->GetComponent<Engine::UI::RectTransform>()
                    : nullptr;
    const float videoY = videoRect ? videoRect->AnchoredPosition().y : 0.0f;
    for (Engine::Transform* child : Tran_UIRoot->Children()) {
        if (child->gameObject()->Name() == "Dim") continue;
        auto* rect = child->gameObject()->GetComponent<Engine::UI::RectTransform>();
        if (!rect) continue;
        const bool below = videoRect && child != videoButton && rect->AnchoredPosition().y < videoY;
        CardPart part{rect,
                      rect->AnchoredPosition(),
                      rect->SizeDelta(),
                      rect->AnchoredPosition(),
                      rect->AnchoredPosition(),
                      rect->SizeDelta(),
                      below};
        for (const FrontPlace& place : kFrontPlaces) {
            if (child->gameObject()->Name() != place.name) continue;
            part.front = place.at;
            part.frontAlone = place.alone.x != 0 || place.alone.y != 0 ? place.alone : place.at;
            if (place.size.x > 0) part.frontSize = place.size;
        }
        _card.push_back(part);
    }
}

void GameOverUI::PlaceCard() {
    const bool progressShown = Img_ChaLvIcon && Img_ChaLvIcon->gameObject()->ActiveSelf();
    for (const CardPart& part : _card) {
        Engine::UI::RectTransform* rect = part.rect.Get();
        if (!rect) continue;
        Engine::Vec2 at = !_modelInFront ? part.base : progressShown ? part.front : part.frontAlone;
        at.y -= _slide * kSlideDistance;
        if (part.belowVideo) at.y += _lift * kVideoButtonStep;
        rect->SetAnchoredPosition(at);
        rect->SetSizeDelta(_modelInFront ? part.frontSize : part.size);
    }
}

void GameOverUI::FitCard() {
    if (!Tran_UIRoot) return;
    auto* rootRect = Tran_UIRoot->gameObject()->GetComponent<Engine::UI::RectTransform>();
    if (!rootRect) return;
    const float half = rootRect->Size().y * 0.5f;
    const float reach = _modelInFront ? kFrontCardBottom : kCardHalfHeight;
    // Shrinks the card until its reach fits half the screen height less the margin, without ever
    // enlarging it. With 600 available and a reach of 750 the scale is 0.8, and the dim gets 1 /
    // 0.8 = 1.25 to cancel it.
    const float fit = std::clamp((half - kCardMargin) / reach, 0.3f, 1.0f);
    Tran_UIRoot->SetLocalScale({fit, fit, 1});
    // The dim behind the card still covers the whole screen.
    if (Engine::Transform* dim = Tran_UIRoot->Find("Dim"))
        dim->SetLocalScale({1 / fit, 1 / fit, 1});
}

void GameOverUI::SlideIn() {
    // A slide still running would go on writing the same value and fight the new one.
    _slideTween.Kill();
    _slide = 1;
    // Places the card at the low end right away, so it is not seen at rest before the first tween
    // step.
    PlaceCard();
    // The easing overshoots, so the slide dips below 0 near the end and the card rises slightly
    // past its place before settling.
    _slideTween = Engine::Tweens::Float(1.0f, 0.0f, kSlideSeconds,
                                        [this](float v) {
                                            _slide = v;
                                            PlaceCard();
                                        })
                      .SetEase(Engine::Ease::OutBack)
                      .SetTarget(Tran_UIRoot ? Tran_UIRoot->gameObject() : nullptr);
}

// Sets the lift to 0 while the video button is active and to 1 when it is not. It reads the
// button's state, so call it after that state has been changed.
void GameOverUI::CloseVideoGap(bool animate) {
    const bool videoShown = Btn_ADGet && Btn_ADGet->gameObject()->ActiveSelf();
    const float to = videoShown ? 0.0f : 1.0f;
    _liftTween.Kill();
    if (!animate) {
        _lift = to;
        PlaceCard();
        return;
    }
    // Starts from the current lift, so a movement that was interrupted carries on without a jump.
    _liftTween = Engine::Tweens::Float(_lift, to, kCloseGapSeconds,
                                       [this](float v) {
                                           _lift = v;
                                           PlaceCard();
                                       })
                     .SetEase(Engine::Ease::OutCubic)
                     .SetTarget(Tran_UIRoot ? Tran_UIRoot->gameObject() : nullptr);
}

void GameOverUI::PunchCoins() {
    if (!Txt_CoinNum) return;
    Engine::Transform* t = Txt_CoinNum->transform();
    // Ends a punch still in progress so that two tweens do not set the scale at once.
    _coinTween.Kill();
    _coinTween = Engine::Tweens::Float(1.5f, 1.0f, 0.4f,
                                       [t](float v) {
                                           t->SetLocalScale({v, v, 1});
                                       })
                     .SetEase(Engine::Ease::OutBack)
                     .SetTarget(Txt_CoinNum->gameObject());
}

void GameOverUI::ShowPraise() {
    Engine::UI::Text* praise = Txt_Praise.Get();
    if (!praise) return;
    const int32_t id = TextIds::kPraise[_praiseShown++ % TextIds::kPraise.size()];
    const std::string& word = LocalizedText(id);
    SetActive(praise, !word.empty());
    if (word.empty()) return;
    praise->SetText(word);
    Engine::Transform* t = praise->transform();
    t->SetLocalScale({0, 0, 1});
    _praiseTween.Kill();
    _praiseTween = Engine::Tweens::Float(0.0f, 1.0f, kPraiseSeconds,
                                         [t](float v) {
                                             t->SetLocalScale({v, v, 1});
                                         })
                       .SetEase(Engine::Ease::OutBack)
                       .SetDelay(kPraiseDelay)
                       .SetTarget(praise->gameObject());
}

void GameOverUI::BindingBtnEvent() {
    if (Btn_Back) Btn_Back->onClick.AddListener(this, &GameOverUI::BtnEvnt_Back);
    if (Btn_Next) Btn_Next->onClick.AddListener(this, &GameOverUI::BtnEvnt_Next);
}

void GameOverUI::OnShow(const UIArgs&) {
    LevelManager& levels = LevelManager::Instance();
    _isNormalLv = levels.LevelMode() == ELevelMode::Normal;
    _modelInFront = false;
    // The title is hidden only for a normal result once every challenge level is reached; each
    // showing starts with it visible so a later result does not inherit that.
    SetActive(Txt_Title.Get(), true);
    // The unlock tip belongs to the progress of the showing that raised it.
    SetActive(Txt_UnlockTip.Get(), false);
    if (_isNormalLv) {
        if (Txt_Title) Txt_Title->SetText(LocalizedText(kTitleNormal));
        if (Txt_Next_Text) Txt_Next_Text->SetText(LocalizedText(kNextNormal));
        // The clean model stands in front of the card after every level, as the win's reward.
        levels.SetMainCameraDepth(false);
        _modelInFront = true;
        ShowChaProgress();
    } else {
        if (Txt_Title) Txt_Title->SetText(LocalizedText(kTitleChallenge));
        if (Txt_Next_Text) Txt_Next_Text->SetText(LocalizedText(kNextChallenge));
        levels.SetMainCameraDepth(false);
        _modelInFront = true;
        SetActive(Img_ChaLvIcon.Get(), false);
    }

    const IGameFlow* flow = UIManager::Instance().GameFlow();
    const Assets::Config::LevelData* level = flow ? flow->CompletedLevel() : nullptr;
    _coinNum = level ? level->Coin : 0;
    if (Txt_CoinNum) Txt_CoinNum->SetText("+" + std::to_string(_coinNum));
    _hasGetMulti = false;
    _coinPaid = false;

    SetRewardButton(Btn_ADGet.Get(), true, level ? std::to_string(level->ID) : std::string(),
                    [this] { BtnEvnt_ADGet(); });
    if (_btnNextDelay) _btnNextDelay->Show();
    if (_btnMenuDelay) _btnMenuDelay->Show();
    if (Txt_CoinNum) Txt_CoinNum->transform()->SetLocalScale({1, 1, 1});
    CloseVideoGap(false);
    FitCard();
    SlideIn();
    ShowPraise();
}

void GameOverUI::ShowChaProgress() {
    LevelManager& levels = LevelManager::Instance();
    LevelControl_Cha* cha = levels.LvControl_Cha();
    SetActive(Txt_UnlockTip.Get(), false);
    if (!cha || cha->AllChaLvUnlock()) {
        levels.SetMainCameraDepth(false);
        _modelInFront = true;
        SetActive(Txt_Title.Get(), false);
        SetActive(Img_ChaLvIcon.Get(), false);
        return;
    }
    SetActive(Img_ChaLvIcon.Get(), true);
    SetActive(Txt_ProgressNum.Get(), true);
    SetActive(Img_Progress.Get(), true);
    if (Img_ChaLvIcon) Img_ChaLvIcon->SetColor(Engine::Color::Black());

    if (const Assets::Config::LevelData* target = cha->GetLvData(cha->ProgressingID())) {
        if (Engine::UI::SpriteRef icon =
                Engine::UI::UIResources::Instance().LoadSprite("Image/LvIcon/" + target->Icon)) {
            if (Img_ChaLvIcon) Img_ChaLvIcon->SetSprite(icon);
            if (Img_Progress) Img_Progress->SetSprite(icon);
        }
    }

    const int32_t old = cha->CurProgress();
    cha->SetCurProgress(StoredCounter::SaturatingAdd(old, Const::ChaProgressPerLv));
    const float from = static_cast<float>(old) / 100.0f;
    const float to = std::clamp(from + Const::ChaProgressPerLv / 100.0f, 0.0f, 1.0f);
    const bool full = to >= 1.0f;

    OnProgressStep(from);
    _progressTween.Kill();
    _progressTween =
        Engine::Tweens::Float(from, to, kProgressSeconds, [this](float v) { OnProgressStep(v); })
            .SetEase(Engine::Ease::Linear)
            .OnComplete([this, full] { OnProgressComplete(full); })
            .SetTarget(Tran_UIRoot ? Tran_UIRoot->gameObject() : nullptr);
}

void GameOverUI::OnProgressStep(float v) {
    if (Img_Progress) Img_Progress->SetFillAmount(v);
    // The small bias keeps 0.7 from reading as 69 % through float rounding.
    if (Txt_ProgressNum)
        Txt_ProgressNum->SetText(std::to_string(static_cast<int>(std::floor(v * 100 + 1e-3f))) +
                                 "%");
}

void GameOverUI::OnProgressComplete(bool full) {
    // A bar that is not full stays on show with its percentage. A full one gives way to the icon
    // in its own colours and the unlock tip.
    if (!full) return;
    SetActive(Txt_ProgressNum.Get(), false);
    SetActive(Img_Progress.Get(), false);
    if (Img_ChaLvIcon) Img_ChaLvIcon->SetColor(Engine::Color::White());
    SetActive(Txt_UnlockTip.Get(), true);
}

// Lets one payment through per showing. The flag is set before the coins are added, so a call that
// came back here during the payment would already be turned away.
void GameOverUI::PayOnce(int32_t amount) {
    if (_coinPaid) return;
    _coinPaid = true;
    PlayerData::Instance().AddCoin(amount);
}

void GameOverUI::BtnEvnt_ADGet() {
    Engine::SettingsStore::Transaction group;
    _hasGetMulti = true;
    PayOnce(Const::SettlementMultiple * _coinNum);
    SetRewardButton(Btn_ADGet.Get(), false, "", nullptr);
    // The line shows what was paid, and the buttons below move up into the video button's place.
    if (Txt_CoinNum)
        Txt_CoinNum->SetText("+" + std::to_string(Const::SettlementMultiple * _coinNum));
    PunchCoins();
    CloseVideoGap(true);
}

void GameOverUI::BtnEvnt_Back() {
    // The payout and what the way back to the menu stores (its listeners' counters): one group.
    Engine::SettingsStore::Transaction group;
    if (!_hasGetMulti) PayOnce(_coinNum);
    if (IGameFlow* flow = UIManager::Instance().GameFlow())
        flow->BackToMenu(EBackToMenuType::Settlement);
    MessageCenter::SendMessage<bool>(MessageID::UI_GAMEOVER_BACK_TO_MENU, _isNormalLv);
}

void GameOverUI::BtnEvnt_Next() {
    Engine::SettingsStore::Transaction group;
    if (!_hasGetMulti) PayOnce(_coinNum);
    if (IGameFlow* flow = UIManager::Instance().GameFlow()) flow->ToNextLevel();
    MessageCenter::SendMessage<bool>(MessageID::UI_GAMEOVER_NEXT, _isNormalLv);
}

void GameOverUI::OnClose() {
    // A video button still active is switched off with an empty reward, which replaces the
    // callback into this screen given in OnShow.
    if (Btn_ADGet && Btn_ADGet->gameObject()->ActiveSelf())
        SetRewardButton(Btn_ADGet.Get(), false, "", nullptr);
    // Ends the button delays begun in OnShow; the next showing starts them again.
    if (_btnNextDelay) _btnNextDelay->Close();
    if (_btnMenuDelay) _btnMenuDelay->Close();
}
