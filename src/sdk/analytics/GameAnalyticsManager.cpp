/*
 * Forwards gameplay, ad and currency reports to one installed back end and keeps two running
 * totals of passed levels. LevelFinish is the report that does more than forward: it raises and
 * stores a total, then sends two events. Initialize has to run before the first finish, because
 * the totals start at 0 and an early pass would store 1 over the saved value.
 */
#include "sdk/analytics/GameAnalyticsManager.h"

#include "engine/settings/SettingsStore.h"
#include "framework/counter/StoredCounter.h"
#include "sdk/analytics/AnalyticsPlatform_Rozeza.h"

// The text goes out as the event's UI name, so changing a string here changes what is reported. A
// value outside the enum becomes its decimal text, such as 7 giving "7".
std::string EnumName(UIType ui) {
    switch (ui) {
        case UIType::shop:
            return "shop";
        case UIType::challenge:
            return "challenge";
        case UIType::rank:
            return "rank";
    }
    return std::to_string(static_cast<int32_t>(ui));
}

void GameAnalyticsManager::Initialize() {
    PassLevelCount_nor = StoredCounter::Load(key_PassLevelCount_nor);
    PassLevelCount_cha = StoredCounter::Load(key_PassLevelCount_cha);
    // Calling Initialize again destroys the previous back end here, so a pointer to it must not be
    // kept across that call.
    analyticsPlatform = std::make_unique<MGameAnalytics::AnalyticsPlatform_Rozeza>();
    analyticsPlatform->Initialize();
}

void GameAnalyticsManager::AddPassCount_Nor() {
    // A plain ++ at the int32_t maximum would be undefined behaviour, so keep the addition in the
    // helper.
    PassLevelCount_nor = StoredCounter::SaturatingAdd(PassLevelCount_nor, 1);
    Engine::SettingsStore::Instance().SetInt(key_PassLevelCount_nor, PassLevelCount_nor);
}

void GameAnalyticsManager::AddPassCount_Cha() {
    PassLevelCount_cha = StoredCounter::SaturatingAdd(PassLevelCount_cha, 1);
    Engine::SettingsStore::Instance().SetInt(key_PassLevelCount_cha, PassLevelCount_cha);
}

// With 41 normal passes stored, a normal finish saves 42, sends LvPassCount with 42 and then
// LevelFinish. The total moves on even when there is no back end to tell.
void GameAnalyticsManager::LevelFinish(ELevelMode mode, uint32_t lvID) {
    if (mode == ELevelMode::Normal) {
        AddPassCount_Nor();
        if (auto* p = Platform()) p->LvPassCount(ELevelMode::Normal, PassLevelCount_nor);
    } else {
        AddPassCount_Cha();
        // Every mode but Normal shares this total, yet the event carries the real mode: after 7
        // passes, one mode may report 8 and a different one 9.
        if (auto* p = Platform()) p->LvPassCount(mode, PassLevelCount_cha);
    }
    if (auto* p = Platform()) p->LevelFinish(mode, lvID);
}

void GameAnalyticsManager::LevelStart(ELevelMode mode, uint32_t lvID) {
    if (auto* p = Platform()) p->LevelStart(mode, lvID);
}
void GameAnalyticsManager::LevelReplay(ELevelMode mode, uint32_t lvID) {
    if (auto* p = Platform()) p->LevelReplay(mode, lvID);
}
void GameAnalyticsManager::LevelFailed(ELevelMode mode, uint32_t lvID) {
    if (auto* p = Platform()) p->LevelFailed(mode, lvID);
}
void GameAnalyticsManager::OpenUI(UIType ui) {
    if (auto* p = Platform()) p->OpenUI(EnumName(ui));
}
void GameAnalyticsManager::OpenUI_Oversea(const std::string& eventname) {
    if (auto* p = Platform()) p->OpenUI_Oversea(eventname);
}
void GameAnalyticsManager::FirstOpenUI(const std::string& ui) {
    if (auto* p = Platform()) p->FirstOpenUI(ui);
}
void GameAnalyticsManager::InterstitialVideo(const std::string& scene) {
    if (auto* p = Platform()) p->InterstitialVideo(scene);
}
// AdsController sends its rewarded-video events straight to analyticsPlatform, so logic added to
// this method would not see them.
void GameAnalyticsManager::RewardVideo(ERewardVideoScene adScene, EAdAnaState state,
                                       const std::string& param) {
    if (auto* p = Platform()) p->RewardVideo(adScene, state, param);
}
void GameAnalyticsManager::RewardVideo(const std::string& adScene, EAdAnaState state,
                                       const std::string& param) {
    if (auto* p = Platform()) p->RewardVideo(adScene, state, param);
}
void GameAnalyticsManager::LaunchGame() {
    if (auto* p = Platform()) p->LaunchGame();
}
// No first-run flag is kept here; the caller decides which launch event applies.
void GameAnalyticsManager::FirstLaunchGame() {
    if (auto* p = Platform()) p->FirstLaunchGame();
}
// The amount is passed on unchecked, and the method called, not the sign of num, tells spending
// from earning.
void GameAnalyticsManager::VirtualCurrencyConsum(const std::string& coinname, int32_t num,
                                                 const std::string& way,
                                                 const std::string& location) {
    if (auto* p = Platform()) p->VirtualCurrencyConsum(coinname, num, way, location);
}
void GameAnalyticsManager::VirtualCurrencyObtain(const std::string& coinname, int32_t num,
                                                 const std::string& way,
                                                 const std::string& location) {
    if (auto* p = Platform()) p->VirtualCurrencyObtain(coinname, num, way, location);
}
void GameAnalyticsManager::SkillObtain(const std::string& skillname, int32_t num,
                                       const std::string& way, const std::string& location) {
    if (auto* p = Platform()) p->SkillObtain(skillname, num, way, location);
}
void GameAnalyticsManager::SkillConsum(const std::string& skillname, int32_t num,
                                       const std::string& way, const std::string& location) {
    if (auto* p = Platform()) p->SkillConsum(skillname, num, way, location);
}
