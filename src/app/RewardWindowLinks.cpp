/*
 * Forwards the reward windows' three needs to other singletons, looking each up again on every
 * call, so the object itself holds no state.
 */
#include "app/RewardWindowLinks.h"

#include "levels/LevelControl_Nor.h"
#include "levels/LevelManager.h"
#include "sdk/ads/AdsController.h"
#include "ui/framework/UIManager.h"

RewardWindowLinks& RewardWindowLinks::Instance() {
    // Allocated and not deleted: no destructor runs at exit, so the reference stays valid while
    // other statics are torn down.
    static RewardWindowLinks* links = new RewardWindowLinks();
    return *links;
}

int32_t RewardWindowLinks::NorPassLvCount() const {
    const LevelControl_Nor* nor = LevelManager::Instance().LvControl_Nor();
    return nor ? nor->PassLvCount() : 0;
}

void RewardWindowLinks::ShowRewardScreen(std::string_view screen,
                                         const std::vector<std::any>& args) {
    UIManager::Instance().ShowGameUI(screen, args);
}

void RewardWindowLinks::TriggerADEvent(EADTrigger trigger) {
    if (AdsController* ads = AdsController::Instance()) ads->TriggerADEvent(trigger);
}
