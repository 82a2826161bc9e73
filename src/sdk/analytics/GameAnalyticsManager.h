#pragma once
// The front of analytics: gameplay and ad code report here; events go to the back end installed
// at start-up (always AnalyticsPlatform_Rozeza). Keeps two pass counters that persist across
// runs, each stored under its settings key the moment it changes.

#include <cstdint>
#include <memory>
#include <string>

#include "framework/singleton/Singleton.h"
#include "sdk/analytics/IAnalyticsPlatform.h"

enum class UIType : int32_t { shop = 0, challenge = 1, rank = 2 };

class GameAnalyticsManager : public Singleton<GameAnalyticsManager> {
public:
    static constexpr const char* key_PassLevelCount_nor = "key_PassLevelCount_nor";
    static constexpr const char* key_PassLevelCount_cha = "key_PassLevelCount_cha";

    int32_t PassLevelCount_nor = 0;
    int32_t PassLevelCount_cha = 0;
    std::unique_ptr<MGameAnalytics::IAnalyticsPlatform> analyticsPlatform;

    // Reads both counters, installs and initialises the SDK back end.
    void Initialize() override;

    void LevelStart(ELevelMode mode, uint32_t lvID);
    // Counts the pass (and reports the new count) before the finish event.
    void LevelFinish(ELevelMode mode, uint32_t lvID);
    void LevelReplay(ELevelMode mode, uint32_t lvID);
    void LevelFailed(ELevelMode mode, uint32_t lvID);
    void OpenUI(UIType ui);
    void OpenUI_Oversea(const std::string& eventname);
    void FirstOpenUI(const std::string& ui);
    void InterstitialVideo(const std::string& scene);
    void RewardVideo(ERewardVideoScene adScene, EAdAnaState state, const std::string& param);
    void RewardVideo(const std::string& adScene, EAdAnaState state, const std::string& param);
    void LaunchGame();
    void FirstLaunchGame();
    void VirtualCurrencyConsum(const std::string& coinname, int32_t num, const std::string& way,
                               const std::string& location);
    void VirtualCurrencyObtain(const std::string& coinname, int32_t num, const std::string& way,
                               const std::string& location);
    void SkillObtain(const std::string& skillname, int32_t num, const std::string& way,
                     const std::string& location);
    void SkillConsum(const std::string& skillname, int32_t num, const std::string& way,
                     const std::string& location);

    void AddPassCount_Nor();
    void AddPassCount_Cha();

private:
    // Before Initialize there is no back end; reports then go nowhere.
    MGameAnalytics::IAnalyticsPlatform* Platform() const { return analyticsPlatform.get(); }
};

std::string EnumName(UIType ui);
