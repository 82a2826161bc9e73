/*
 * Shows the player's coin count and animates its changes while the screen is open. OnShow sets the
 * number directly, and after that each coin message starts a count from the old value to the new
 * one. A gain also sends copies of the counter's icon flying from the paying place to the counter,
 * each destroyed on landing with a bounce of the icon.
 */
#include "ui/screens/CoinUI.h"

#include <string>

#include <algorithm>
#include <cmath>

#include "economy/PlayerData.h"
#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIResources.h"
#include "framework/message/MessageCenter.h"
#include "framework/message/MessageID.h"
#include "sdk/ads/AdsController.h"
#include "ui/framework/UIManager.h"

void CoinUI::OnShow(const UIArgs&) {
    // Changes made while the screen was closed were not heard, so the number is read afresh at
    // each show.
    SetNum();
    MessageCenter::AddListener(MessageID::PLAYER_COIN_CHANGE,
                               EXTEND_CALLBACK(this, &CoinUI::OnCoinChange));
}

void CoinUI::OnClose() {
    MessageCenter::RemoveListener(MessageID::PLAYER_COIN_CHANGE,
                                  EXTEND_CALLBACK(this, &CoinUI::OnCoinChange));
}

void CoinUI::SetNum() {
    _lastNum = PlayerData::Instance().CoinNum();
    if (Txt_Num) Txt_Num->SetText(std::to_string(_lastNum));
}

// The old value is worked back from the message: `cur` 250 with `delta` 50 counts from 200 to 250.
// Spending has a negative `delta`, so the number counts down and no coins fly.
void CoinUI::OnCoinChange(int32_t cur, int32_t delta) {
    _lastNum = cur - delta;
    if (TweenNumber_Num) TweenNumber_Num->TweenTo(cur - delta, cur, kCountSeconds, 0);
    if (delta > 0) FlyCoins(delta);
}

Engine::Vec2 CoinUI::FlightStart(const Engine::UI::RectTransform& root,
                                 const Engine::UI::RectTransform& icon) const {
    // In anchored units of the icon (whose anchor is the root's top right corner): the result
    // card's coin line while the card shows, as that is what is being paid, else the middle of
    // the screen.
    const Engine::UI::Rect r = root.GetRect();
    // The root rectangle's own coordinates of the icon's anchor point. With r.x = -540, a width of
    // 1080 and an anchor x of 1 this is 540, so a start at the centre, 0, is returned as -540.
    const Engine::Vec2 anchor{r.x + icon.AnchorMin().x * r.width,
                              r.y + icon.AnchorMin().y * r.height};
    Engine::Vec2 local{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    Engine::Scene* scene = Engine::Scene::Active();
    if (scene && UIManager::Instance().IsTheUIShowing(kPaidFrom.screen)) {
        Engine::GameObject* line = scene->Find(kPaidFrom.path);
        auto* lineRect = line && line->ActiveInHierarchy()
                             ? line->GetComponent<Engine::UI::RectTransform>()
                             : nullptr;
        // Goes through screen coordinates because the line belongs to another screen's hierarchy;
        // if it is missing or inactive, the centre set above stands.
        if (lineRect) local = root.ScreenToLocal(lineRect->WorldBounds().Center());
    }
    return local - anchor;
}

// Purely decorative: when the root, the icon or a needed component is missing it returns early,
// and the number tween started by OnCoinChange is unaffected.
void CoinUI::FlyCoins(int32_t earned) {
    if (!Tran_UIRoot) return;
    Engine::Transform* iconT = Tran_UIRoot->Find("Icon");
    auto* icon = iconT ? iconT->gameObject()->GetComponent<Engine::UI::Image>() : nullptr;
    auto* iconRect =
        iconT ? iconT->gameObject()->GetComponent<Engine::UI::RectTransform>() : nullptr;
    auto* rootRect = Tran_UIRoot->gameObject()->GetComponent<Engine::UI::RectTransform>();
    if (!icon || !iconRect || !rootRect) return;
    // The division drops the remainder, so a gain smaller than kCoinsPerIcon gives 0 and is raised
    // to kMinFlyingCoins, while a huge gain stops at kMaxFlyingCoins.
    const int32_t count = std::clamp(earned / kCoinsPerIcon, kMinFlyingCoins, kMaxFlyingCoins);
    // The last coin lands and the icon bounces before an interstitial may cover the screen.
    if (AdsController* ads = AdsController::Instance())
        ads->HoldInterstitials(FlightSeconds(count));
    const Engine::Vec2 target = iconRect->AnchoredPosition();
    const Engine::Vec2 from = FlightStart(*rootRect, *iconRect);
    for (int32_t i = 0; i < count; ++i) {
        // Every coin starts near `from` and curves into the counter's icon, a little later than
        // the one before.
        const float spread = static_cast<float>((_flights++ * 7919u) % 360u) * Engine::kDeg2Rad;
        // Starts lie on an ellipse around `from`, up to 110 units sideways and 60 up or down.
        // `_flights` runs on across calls, so a new batch does not begin again at the first angle.
        const Engine::Vec2 start{from.x + 110.0f * std::cos(spread),
                                 from.y + 60.0f * std::sin(spread)};
        Engine::GameObject* coin = Engine::GameObject::Create("FlyingCoin", Tran_UIRoot);
        coin->SetLayer(Engine::Layers::UI);
        Engine::UI::RectTransform* rect = Engine::UI::EnsureRectTransform(coin);
        // Sharing the icon's anchors and pivot puts `start` and `target` in one coordinate frame;
        // with other anchors the coin would land beside the icon.
        rect->SetAnchors(iconRect->AnchorMin(), iconRect->AnchorMax());
        rect->SetPivot(iconRect->Pivot());
        rect->SetSizeDelta(iconRect->SizeDelta() * 0.8f);
        rect->SetAnchoredPosition(start);
        auto* image = coin->AddComponent<Engine::UI::Image>();
        image->SetSprite(icon->GetSprite());
        // Coins in flight must not catch taps meant for the buttons beneath them.
        image->SetRaycastTarget(false);
        const Engine::Ref<Engine::GameObject> ref(coin);
        Engine::Tweens::Float(
            0.0f, 1.0f, kFlySeconds,
            [rect, start, target](float t) {
                // The bow is zero at both ends, so the path still meets `start` and `target`. At t
                // = 0.5 it peaks at 160, moving the coin 160 up and 64 to the left of the straight
                // line.
                const float bow = std::sin(t * Engine::kPi) * 160.0f;
                rect->SetAnchoredPosition({start.x + (target.x - start.x) * t - bow * 0.4f,
                                           start.y + (target.y - start.y) * t + bow});
            })
            .SetEase(Engine::Ease::InQuad)
            .SetDelay(kFlyStagger * static_cast<float>(i))
            .OnComplete([this, ref] {
                // The coin may already be gone, for instance with its parent, so it is reached
                // through the reference and not a raw pointer.
                if (Engine::GameObject* go = ref.Get()) Engine::Scene::Destroy(go);
                BounceIcon();
            })
            .SetTarget(coin);
    }
}

void CoinUI::BounceIcon() {
    Engine::Transform* iconT = Tran_UIRoot ? Tran_UIRoot->Find("Icon") : nullptr;
    if (!iconT) return;
    // Each landing sets absolute scales from 1.3 down to 1, so bounces that overlap cannot add up
    // and the icon ends at its normal size.
    Engine::Tweens::Float(1.3f, 1.0f, kBounceSeconds,
                          [iconT](float v) {
                              iconT->SetLocalScale({v, v, 1});
                          })
        .SetEase(Engine::Ease::OutQuad)
        .SetTarget(iconT->gameObject());
}
