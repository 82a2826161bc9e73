/*
 * Empty overrides for the whole interface, so a GameAnalyticsManager holding this back end still
 * counts and stores level passes while no event goes out.
 */
#pragma once
// Switches reporting off without touching the callers: every event is dropped.

#include "sdk/analytics/IAnalyticsPlatform.h"

namespace MGameAnalytics {

// Keeps no state and needs no bridge, so its methods may be called in any order, even before
// Initialize. The interface is made of pure virtuals: a method added to IAnalyticsPlatform needs
// an empty override here as well, or this class turns abstract and can no longer be created.
class AnalyticsPlatform_None : public IAnalyticsPlatform {
public:
    void Initialize() override {}
    void LvPassCount(ELevelMode, int32_t) override {}
    void LevelStart(ELevelMode, uint32_t) override {}
    void LevelReplay(ELevelMode, uint32_t) override {}
    void LevelFinish(ELevelMode, uint32_t) override {}
    void LevelFailed(ELevelMode, uint32_t) override {}
    void OpenUI(const std::string&) override {}
    void OpenUI_Oversea(const std::string&) override {}
    void FirstOpenUI(const std::string&) override {}
    void InterstitialVideo(const std::string&) override {}
    void RewardVideo(ERewardVideoScene, EAdAnaState, const std::string&) override {}
    void RewardVideo(const std::string&, EAdAnaState, const std::string&) override {}
    void LaunchGame() override {}
    void FirstLaunchGame() override {}
    void VirtualCurrencyConsum(const std::string&, int32_t, const std::string&,
                               const std::string&) override {}
    void VirtualCurrencyObtain(const std::string&, int32_t, const std::string&,
                               const std::string&) override {}
    void SkillObtain(const std::string&, int32_t, const std::string&, const std::string&) override {
    }
    void SkillConsum(const std::string&, int32_t, const std::string&, const std::string&) override {
    }
};

}  // namespace MGameAnalytics
