/*
 * Translates analytics calls into custom events on the SDK bridge. A call becomes either a bare
 * event id (Event) or an id with one key and one text value (EventMap), and both helpers look the
 * bridge up again on every call. Initialize has to run while the bridge exists, since events sent
 * without one are dropped silently. Reports this back end does not send have empty bodies.
 */
#include "sdk/analytics/AnalyticsPlatform_Rozeza.h"

#include "sdk/RozezaSdkTools.h"
#include "sdk/SdkFormat.h"

namespace MGameAnalytics {
namespace {
// The mode picks the event id and the outcome becomes the key: LevelStart(Normal, 12) sends
// "level_nor" with "start" = "12".
const char* LevelEvent(ELevelMode mode) {
    return mode == ELevelMode::Normal ? "level_nor" : "level_cha";
}
}  // namespace

void AnalyticsPlatform_Rozeza::Event(const std::string& eventid) {
    if (RozezaSdkTools* sdk = RozezaSdkTool.Get()) sdk->CustomEvent(eventid);
}

void AnalyticsPlatform_Rozeza::EventMap(const std::string& eventid, const std::string& key,
                                        const std::string& val) {
    if (RozezaSdkTools* sdk = RozezaSdkTool.Get()) sdk->CustomEventMap(eventid, key, val);
}

// Takes the instance that exists at this moment. A bridge created later is not picked up until
// Initialize runs again.
void AnalyticsPlatform_Rozeza::Initialize() {
    RozezaSdkTool = RozezaSdkTools::instance();
}

void AnalyticsPlatform_Rozeza::LvPassCount(ELevelMode mode, int32_t count) {
    EventMap("level_pass_count", mode == ELevelMode::Normal ? "nor_count" : "cha_count",
             std::to_string(count));
}

void AnalyticsPlatform_Rozeza::LevelStart(ELevelMode mode, uint32_t lvID) {
    EventMap(LevelEvent(mode), "start", std::to_string(lvID));
}

void AnalyticsPlatform_Rozeza::LevelReplay(ELevelMode, uint32_t) {}

void AnalyticsPlatform_Rozeza::LevelFinish(ELevelMode mode, uint32_t lvID) {
    EventMap(LevelEvent(mode), "finish", std::to_string(lvID));
}

void AnalyticsPlatform_Rozeza::LevelFailed(ELevelMode mode, uint32_t lvID) {
    EventMap(LevelEvent(mode), "fail", std::to_string(lvID));
}

void AnalyticsPlatform_Rozeza::OpenUI(const std::string& ui) {
    EventMap("open_ui", ui, "1");
}

void AnalyticsPlatform_Rozeza::OpenUI_Oversea(const std::string&) {}

// Here the name is part of the event id, not a key as in OpenUI: "shop" gives the id
// "FirstOpen_shop".
void AnalyticsPlatform_Rozeza::FirstOpenUI(const std::string& ui) {
    Event(SdkFormat("FirstOpen_{0}", ui));
}

void AnalyticsPlatform_Rozeza::InterstitialVideo(const std::string& scene) {
    EventMap("interstitial_video", scene, "1");
}

// Turns the enum into its name and hands over to the text overload, so both forms send the same
// events.
void AnalyticsPlatform_Rozeza::RewardVideo(ERewardVideoScene adScene, EAdAnaState state,
                                           const std::string& param) {
    RewardVideo(EnumName(adScene), state, param);
}

void AnalyticsPlatform_Rozeza::RewardVideo(const std::string& adScene, EAdAnaState state,
                                           const std::string& param) {
    // Scene and state share one key, so each pair is counted apart under the single id
    // "reward_video"; `param` travels as the value.
    EventMap("reward_video", SdkFormat("{0}_{1}", adScene, EnumName(state)), param);
    RozezaSdkTools* sdk = RozezaSdkTool.Get();
    if (!sdk) return;
    // Button clicks and button displays also go to the bridge's own calls, in addition to the
    // custom event above. Other states end with the custom event.
    if (state == EAdAnaState::clickbtn)
        sdk->RewardBtnClick(adScene);
    else if (state == EAdAnaState::showbtn)
        sdk->RewardBtnShow(adScene);
}

void AnalyticsPlatform_Rozeza::LaunchGame() {
    Event("launch_game");
}

void AnalyticsPlatform_Rozeza::FirstLaunchGame() {
    Event("first_launch_game");
}

void AnalyticsPlatform_Rozeza::VirtualCurrencyConsum(const std::string&, int32_t,
                                                     const std::string&, const std::string&) {}
void AnalyticsPlatform_Rozeza::VirtualCurrencyObtain(const std::string&, int32_t,
                                                     const std::string&, const std::string&) {}
void AnalyticsPlatform_Rozeza::SkillObtain(const std::string&, int32_t, const std::string&,
                                           const std::string&) {}
void AnalyticsPlatform_Rozeza::SkillConsum(const std::string&, int32_t, const std::string&,
                                           const std::string&) {}

}  // namespace MGameAnalytics
