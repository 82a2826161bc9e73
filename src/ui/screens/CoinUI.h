#pragma once
// The coin counter, open for the life of the app. It shows the balance when opened and, while
// shown, counts from the old balance to the new one over a second at every change.

#include <cstdint>
#include <string_view>

#include "ui/screens/CoinUIBase.h"

class CoinUI : public CoinUIBase {
public:
    static constexpr std::string_view NAME = "CoinUI";
    static constexpr float kCountSeconds = 1.0f;

    void OnShow(const UIArgs& paras) override;
    void OnClose() override;

    void SetNum();
    void OnCoinChange(int32_t cur, int32_t delta);
    int32_t LastNum() const { return _lastNum; }

private:
    int32_t _lastNum = 0;
};
