#pragma once
// The reward windows' host in the assembled game: the normal track's pass count from the level
// manager, the screens through the screen manager, the settlement triggers through the ad
// placement. Installed on the reward window manager by the start-up step that initialises it.

#include "economy/reward/IRewardWindowHost.h"

class RewardWindowLinks final : public IRewardWindowHost {
public:
    // The one instance the start-up installs; lives until the process ends.
    static RewardWindowLinks& Instance();

    int32_t NorPassLvCount() const override;
    void ShowRewardScreen(std::string_view screen, const std::vector<std::any>& args) override;
    void TriggerADEvent(EADTrigger trigger) override;
};
