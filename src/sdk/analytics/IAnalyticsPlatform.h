/*
 * Defines the calls a back end must answer. GameAnalyticsManager owns one implementation,
 * initialises it right after creating it and then forwards reports to it. No method returns a
 * result, so callers cannot learn whether an event was sent or dropped.
 */
#pragma once
// The analytics back end behind GameAnalyticsManager: one interface, exchangeable implementations
// (AnalyticsPlatform_Rozeza sends SDK custom events, AnalyticsPlatform_None drops everything).

#include <cstdint>
#include <string>

#include "sdk/AdEnums.h"
#include "sdk/ELevelMode.h"

namespace MGameAnalytics {

class IAnalyticsPlatform {
public:
    // Needed because the manager deletes the back end through a pointer to this base class.
    virtual ~IAnalyticsPlatform() = default;

    virtual void Initialize() = 0;
    // `count` is the running total including the latest pass, not an increment: the third normal
    // pass arrives as 3, just before its LevelFinish.
    virtual void LvPassCount(ELevelMode mode, int32_t count) = 0;
    virtual void LevelStart(ELevelMode mode, uint32_t lvID) = 0;
    virtual void LevelReplay(ELevelMode mode, uint32_t lvID) = 0;
    virtual void LevelFinish(ELevelMode mode, uint32_t lvID) = 0;
    virtual void LevelFailed(ELevelMode mode, uint32_t lvID) = 0;
    virtual void OpenUI(const std::string& ui) = 0;
    virtual void OpenUI_Oversea(const std::string& ui) = 0;
    virtual void FirstOpenUI(const std::string& ui) = 0;
    virtual void InterstitialVideo(const std::string& scene) = 0;
    // The scene comes as an enum or as free text. An implementation has to override both; the
    // Rozeza one converts the first form into the second.
    virtual void RewardVideo(ERewardVideoScene adScene, EAdAnaState state,
                             const std::string& param) = 0;
    virtual void RewardVideo(const std::string& adScene, EAdAnaState state,
                             const std::string& param) = 0;
    virtual void LaunchGame() = 0;
    virtual void FirstLaunchGame() = 0;
    virtual void VirtualCurrencyConsum(const std::string& coinname, int32_t num,
                                       const std::string& way, const std::string& location) = 0;
    virtual void VirtualCurrencyObtain(const std::string& coinname, int32_t num,
                                       const std::string& way, const std::string& location) = 0;
    virtual void SkillObtain(const std::string& skillname, int32_t num, const std::string& way,
                             const std::string& location) = 0;
    virtual void SkillConsum(const std::string& skillname, int32_t num, const std::string& way,
                             const std::string& location) = 0;
};

}  // namespace MGameAnalytics
