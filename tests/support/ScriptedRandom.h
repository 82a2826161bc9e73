#pragma once
// Fixed picks for the reward windows: queued answers in order; once they run out, the lowest
// index and a draw of 1 (never a skin in the lucky box).

#include <cstdint>
#include <deque>

#include "economy/reward/RewardRandom.h"

namespace TestSupport {

class ScriptedRandom : public IRewardRandom {
public:
    int32_t Range(int32_t minInclusive, int32_t) override {
        if (ranges.empty()) return minInclusive;
        const int32_t v = ranges.front();
        ranges.pop_front();
        return v;
    }
    float Value() override {
        if (values.empty()) return 1.0f;
        const float v = values.front();
        values.pop_front();
        return v;
    }
    std::deque<int32_t> ranges;
    std::deque<float> values;
};

}  // namespace TestSupport
