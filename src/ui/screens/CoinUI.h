#pragma once
// The coin counter, open for the life of the app. It shows the balance when opened and, while
// shown, counts from the old balance to the new one over a second at every change. When coins
// are earned, a few coin icons fly into the counter's icon, which bounces as each arrives: from
// the result card's coin line while the card shows, else from the middle of the screen.

#include <cstdint>
#include <string_view>

#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"
#include "ui/screens/CoinUIBase.h"

class CoinUI : public CoinUIBase {
public:
    static constexpr std::string_view NAME = "CoinUI";
    static constexpr float kCountSeconds = 1.0f;
    // Coins flown per payment (one per kCoinsPerIcon earned, within the bounds) and their timing.
    static constexpr int32_t kMinFlyingCoins = 3, kMaxFlyingCoins = 9, kCoinsPerIcon = 5;
    static constexpr float kFlySeconds = 0.6f, kFlyStagger = 0.07f, kBounceSeconds = 0.2f;
    // From take-off to the last coin's bounce; interstitials are held back that long.
    static constexpr float FlightSeconds(int32_t coins) {
        return kFlySeconds + kFlyStagger * static_cast<float>(coins - 1) + kBounceSeconds;
    }

    void OnShow(const UIArgs& paras) override;
    void OnClose() override;

    void SetNum();
    void OnCoinChange(int32_t cur, int32_t delta);
    int32_t LastNum() const { return _lastNum; }

private:
    // The result card's coin line, where a payment's coins take off.
    struct PaidFrom {
        const char* screen;
        const char* path;
    };
    static constexpr PaidFrom kPaidFrom{"GameOverUI", "/UIRoot/MiddleCanvas/GameOverUI/CoinNum"};

    void FlyCoins(int32_t earned);
    Engine::Vec2 FlightStart(const Engine::UI::RectTransform& root,
                             const Engine::UI::RectTransform& icon) const;
    void BounceIcon();

    int32_t _lastNum = 0;
    uint32_t _flights = 0;  // coins flown so far, to spread their paths
};
