#pragma once
// Analytics as SDK custom events through the bridge. Ids and counts are sent as decimal text;
// a level's event is "level_nor" for the normal track and "level_cha" for every other mode.

#include "engine/scene/Object.h"
#include "sdk/analytics/IAnalyticsPlatform.h"

class RozezaSdkTools;

namespace MGameAnalytics {

class AnalyticsPlatform_Rozeza : public IAnalyticsPlatform {
public:
    // The bridge, taken in Initialize. A weak reference: events sent after the bridge is gone
    // are dropped instead of reaching a destroyed component.
    Engine::Ref<RozezaSdkTools> RozezaSdkTool;

    void Initialize() override;
    void LvPassCount(ELevelMode mode, int32_t count) override;
    void LevelStart(ELevelMode mode, uint32_t lvID) override;
    void LevelReplay(ELevelMode mode, uint32_t lvID) override;
    void LevelFinish(ELevelMode mode, uint32_t lvID) override;
    void LevelFailed(ELevelMode mode, uint32_t lvID) override;
    void OpenUI(const std::string& ui) override;
    void OpenUI_Oversea(const std::string& ui) override;
    void FirstOpenUI(const std::string& ui) override;
    void InterstitialVideo(const std::string& scene) override;
    void RewardVideo(ERewardVideoScene adScene, EAdAnaState state,
                     const std::string& param) override;
    void RewardVideo(const std::string& adScene, EAdAnaState state,
                     const std::string& param) override;
    void LaunchGame() override;
    void FirstLaunchGame() override;
    void VirtualCurrencyConsum(const std::string& coinname, int32_t num, const std::string& way,
                               const std::string& location) override;
    void VirtualCurrencyObtain(const std::string& coinname, int32_t num, const std::string& way,
                               const std::string& location) override;
    void SkillObtain(const std::string& skillname, int32_t num, const std::string& way,
                     const std::string& location) override;
    void SkillConsum(const std::string& skillname, int32_t num, const std::string& way,
                     const std::string& location) override;

private:
    void Event(const std::string& eventid);
    void EventMap(const std::string& eventid, const std::string& key, const std::string& val);
};

}  // namespace MGameAnalytics
