/*
 * Passes ad requests on to RozezaSdkTools and turns the SDK's answers into events, analytics and
 * banner timing. The banner runs on two timers that start each other: ShowBanner schedules
 * HideBanner, and HideBanner schedules ShowBanner. When the player closes the banner, ADClose
 * cancels the pending step and waits longer after the second close than after the first. Rewarded
 * videos go out through ShowAwardVideo and come back through two callbacks, which raise static
 * events, so listeners can subscribe without a manager object.
 */
#include "sdk/ads/GameADManager.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/GameClock.h"
#include "framework/scheduler/Scheduler.h"
#include "sdk/AdEnums.h"
#include "sdk/RozezaSdkTools.h"
#include "sdk/SdkFormat.h"
#include "sdk/analytics/GameAnalyticsManager.h"

namespace {
constexpr float kBannerShownSeconds = 25.0f;
constexpr float kBannerHiddenSeconds = 5.0f;
constexpr float kBackOffSecondsPerClose = 60.0f;
// Counted over the life of the component: the close count is neither saved nor reset, so reaching
// this limit ends the banner cycle until a new manager exists.
constexpr int32_t kMaxBannerCloses = 3;

RozezaSdkTools& Sdk() {
    // Main exists before the first SDK call (the app's start-up guarantees it).
    return *RozezaSdkTools::instance();
}
}  // namespace

GameADManager::GameADManager() {
    if (!m_Instance) m_Instance = this;
}

// The copy takes over the time of the last close but starts with no closes counted, so no back-off
// applies to it.
GameADManager::GameADManager(const GameADManager& other)
    : ComponentBase(other), closeAdTime(other.closeAdTime) {
    if (!m_Instance) m_Instance = this;
}

GameADManager::~GameADManager() {
    if (m_Instance == this) {
        // Its timers would call into a destroyed object.
        Scheduler::Instance().RemoveTimer(EXTEND_CALLBACK(this, &GameADManager::ShowBanner));
        Scheduler::Instance().RemoveTimer(EXTEND_CALLBACK(this, &GameADManager::HideBanner));
        m_Instance = nullptr;
    }
}

GameADManager* GameADManager::instance() {
    if (m_Instance) return m_Instance;
    Engine::Scene* scene = Engine::Scene::Active();
    Engine::GameObject* main = scene ? scene->Find("Main") : nullptr;
    if (!main) return nullptr;
    m_Instance = main->AddComponent<GameADManager>();
    return m_Instance;
}

void GameADManager::Initialize() {
    IniAds(false);
}

// The desktop build stands in for the phone build, so the start-up readiness queries run here too.
void GameADManager::IniAds(bool /*isgdpr*/) {
    // Walks the award scenes by number, so the AdScene_Award values must run from 0 without gaps.
    // The answers are not used here.
    for (int32_t i = 0; i < kAdSceneAwardCount; ++i) {
        Sdk().HasAwardVideoAD(EnumName(static_cast<AdScene_Award>(i)));
    }
}

bool GameADManager::IncludeAD() {
    return Sdk().IncludeAD();
}

bool GameADManager::IncentiveAd() {
    return Sdk().ShowState("incentive_ad_2");
}

bool GameADManager::HasAwardVideoAD(const std::string& eventtype) {
    const auto code = static_cast<RozezaAdCallbackType>(Sdk().HasAwardVideoAD(eventtype));
    return code == RozezaAdCallbackType::READY_AD || code == RozezaAdCallbackType::CLOSE_AD;
}

bool GameADManager::AdBtnState(const std::string& adtype) {
    // The order matters for cost: with ads switched off, the later SDK queries are skipped.
    return IncludeAD() && IncentiveAd() && HasAwardVideoAD(adtype);
}

bool GameADManager::ShowAwardVideo(const std::string& eventtype) {
    if (IncludeAD()) Sdk().ShowAwardVideo(eventtype);
    return false;
}

void GameADManager::PlayAwardVideo(const std::string& eventtype) {
    if (_reachability && !_reachability()) Engine::Log::Info("提示网络");
    // Checked before the event below, so AwardVideo_Play is sent only for videos reported as
    // ready.
    if (!HasAwardVideoAD(eventtype)) {
        Engine::Log::Info("提示广告没有准备好");
        return;
    }
    Sdk().CustomEvent(SdkFormat("AwardVideo_Play_{0}", eventtype));
    ShowAwardVideo(eventtype);
}

void GameADManager::ShowInterstitialVideoAd(const std::string& eventtype) {
    if (IncludeAD()) Sdk().ShowInterstitialVideoAd(eventtype);
}

void GameADManager::ShowInterstitial(const std::string& eventtype) {
    if (IncludeAD()) Sdk().ShowInterstitial(eventtype);
}

void GameADManager::ShowBanner() {
    // Returning here sets no timer, so the cycle stops until something calls ShowBanner again.
    if (!IncludeAD() || _bannerCloseCount >= kMaxBannerCloses) return;
    // The wait is 60 seconds per close: after a first close at 100 s nothing shows before 160 s,
    // and after a second at 200 s nothing before 320 s. With no closes the wait is 0 and the test
    // lets the banner through.
    if (Engine::GameClock::Time() - closeAdTime <
        static_cast<float>(_bannerCloseCount) * kBackOffSecondsPerClose)
        return;
    Sdk().ShowBannerAd(EnumName(AdScene_Banner::main), true);
    Scheduler::Instance().AddTimer(kBannerShownSeconds, false,
                                   EXTEND_CALLBACK(this, &GameADManager::HideBanner));
}

// Hides the banner for a pause only, since it also schedules the next ShowBanner;
// HideBannerByLogic hides it without scheduling a return.
void GameADManager::HideBanner() {
    Sdk().HideBannerAd();
    Scheduler::Instance().AddTimer(kBannerHiddenSeconds, false,
                                   EXTEND_CALLBACK(this, &GameADManager::ShowBanner));
}

// Switches the banner directly and leaves the timers and the back-off alone, so a step already
// scheduled still runs.
void GameADManager::SetBannerState(bool state) {
    if (!IncludeAD()) return;
    if (state)
        Sdk().ShowBannerAd(EnumName(AdScene_Banner::main), true);
    else
        Sdk().HideBannerAd();
}

void GameADManager::HideBannerByLogic() {
    // Both timers go, because either step could be the pending one and would carry the cycle on.
    Scheduler::Instance().RemoveTimer(EXTEND_CALLBACK(this, &GameADManager::ShowBanner));
    Scheduler::Instance().RemoveTimer(EXTEND_CALLBACK(this, &GameADManager::HideBanner));
    Sdk().HideBannerAd();
}

void GameADManager::ShowAwardVideoCallBack(const std::string& msg) {
    Sdk().CustomEvent(SdkFormat("AwardVideo_Finished_{0}", msg));
    if (auto* platform = GameAnalyticsManager::Instance().analyticsPlatform.get()) {
        platform->RewardVideo(msg, EAdAnaState::succeed, "");
    }
    // Listeners run after both reports. AdsController compares msg with the name of its pending
    // scene, so it has to be passed on unchanged.
    if (eventAwardVideoCallBack.HasHandlers()) eventAwardVideoCallBack.Raise(msg);
}

void GameADManager::ShowAwardVideoFailedCallBack(const std::string& msg) {
    Sdk().CustomEvent(SdkFormat("AwardVideo_Unfinished_{0}", msg));
    if (eventAwardVideoClose.HasHandlers()) eventAwardVideoClose.Raise(msg);
}

void GameADManager::ADClose(const std::string& msg) {
    Engine::Log::Info("close = " + msg);
    // Keeps the text before the first comma; without a comma find gives npos and the whole message
    // is kept. The test below looks for a substring, so NATIVE_BANNER counts as a banner as well.
    const std::string first = msg.substr(0, msg.find(','));
    if (first.find("BANNER") == std::string::npos) {
        Engine::Log::Info("change state  ");
        return;
    }
    ++_bannerCloseCount;
    // Drops the pending step of the normal cycle, so that the back-off timer below takes its
    // place.
    Scheduler::Instance().RemoveTimer(EXTEND_CALLBACK(this, &GameADManager::ShowBanner));
    Scheduler::Instance().RemoveTimer(EXTEND_CALLBACK(this, &GameADManager::HideBanner));
    // The third close sets no further timer. This matches kMaxBannerCloses, at which ShowBanner
    // refuses too, so the two limits must change together.
    if (_bannerCloseCount > 2) return;
    // Waits 60 seconds after the first close and 120 after the second, the same span that
    // ShowBanner checks against closeAdTime.
    Scheduler::Instance().AddTimer(static_cast<float>(_bannerCloseCount) * kBackOffSecondsPerClose,
                                   false, EXTEND_CALLBACK(this, &GameADManager::ShowBanner));
    closeAdTime = Engine::GameClock::Time();
}

void GameADManager::AwardVideoBtnOpen(const std::string& eventtype) {
    Sdk().CustomEvent(SdkFormat("AwardVideo_Open_{0}", eventtype));
}

void GameADManager::AwardVideoBtnClose(const std::string& eventtype) {
    Sdk().CustomEvent(SdkFormat("AwardVideo_Close_{0}", eventtype));
}

void GameADManager::AwardVideoBtnNoReady(const std::string& eventtype) {
    Sdk().CustomEvent(SdkFormat("AwardVideo_NoReady_{0}", eventtype));
}

bool GameADManager::IsAwardType(const std::string& msg) {
    return ParseAdSceneAward(msg).has_value();
}
