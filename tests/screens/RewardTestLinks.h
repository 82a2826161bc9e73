#pragma once
// The reward windows' host for screen tests: the game's own links, with the normal pass count
// set by the test (the levels are not played there).

#include <any>
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/RewardWindowLinks.h"
#include "economy/reward/RewardWindowManager.h"

namespace ScreensTest {

class RewardTestLinks : public IRewardWindowHost {
public:
    int32_t NorPassLvCount() const override { return passed; }
    void ShowRewardScreen(std::string_view screen, const std::vector<std::any>& args) override {
        RewardWindowLinks::Instance().ShowRewardScreen(screen, args);
    }
    void TriggerADEvent(EADTrigger trigger) override {
        RewardWindowLinks::Instance().TriggerADEvent(trigger);
    }
    int32_t passed = 0;
};

}  // namespace ScreensTest
