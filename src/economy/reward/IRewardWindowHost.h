#pragma once
// What the reward windows need from the layers above them: the normal track's pass count, the
// screens, and the settlement ad triggers. The app installs its host on the reward window
// manager before the manager initialises; tests install their own.

#include <any>
#include <cstdint>
#include <string_view>
#include <vector>

#include "sdk/AdEnums.h"

class IRewardWindowHost {
public:
    virtual ~IRewardWindowHost() = default;
    // Every normal-level completion so far, replays included (saved by the level track).
    virtual int32_t NorPassLvCount() const = 0;
    // Opens the screen `screen` ("LuckyBoxUI", "SurpriseSkinUI") with its argument list.
    virtual void ShowRewardScreen(std::string_view screen, const std::vector<std::any>& args) = 0;
    // Hands a settlement exit (to the menu or to the next level) to the ad placement.
    virtual void TriggerADEvent(EADTrigger trigger) = 0;
};
