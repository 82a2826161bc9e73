/*
 * Turns level wins and button clicks into ad requests, and carries one rewarded-video request at a
 * time from click to payout. A win arrives through MessageCenter, raises the stored win count and
 * goes on to the triggers, which hold this controller as their owner. A rewarded request waits in
 * the _curVideo fields until eventAwardVideoCallBack answers. Initialize must come first: the
 * count starts at 0, so a win counted earlier would store 1 over the saved total.
 */
#include "sdk/ads/AdsController.h"

#include <algorithm>

#include "Config/CommonFunction.h"
#include "engine/settings/SettingsStore.h"
#include "engine/time/GameClock.h"
#include "framework/counter/StoredCounter.h"
#include "framework/message/MessageCenter.h"
#include "framework/message/MessageID.h"
#include "framework/scheduler/Scheduler.h"
#include "sdk/ads/GameADManager.h"
#include "sdk/analytics/GameAnalyticsManager.h"

namespace {
void ReportRewardVideo(ERewardVideoScene scene, EAdAnaState state, const std::string& param) {
    if (auto* platform = GameAnalyticsManager::Instance().analyticsPlatform.get())
        platform->RewardVideo(scene, state, param);
}
}  // namespace

// A copy (a cloned scene object) starts without registry, triggers or pending request.
AdsController::AdsController(const AdsController& other) : ScenoSingleton(other) {}

// Both subscriptions are held outside this object, so they must be removed with it. Handlers
// compare by target and method, so a freshly built callback matches the one added earlier.
AdsController::~AdsController() {
    MessageCenter::RemoveListener(MessageID::LEVEL_NOR_WIN,
                                  EXTEND_CALLBACK(this, &AdsController::OnNorLevelWin));
    GameADManager::eventAwardVideoCallBack.Remove(
        EXTEND_CALLBACK(this, &AdsController::RewardVideoSuccessCallback));
}

void AdsController::Initialize() {
    // Loaded before the listener is added, so the first win adds to the saved total.
    _passNorLvCount = StoredCounter::Load(key_passLvCount);
    _adBtnControl = std::make_unique<AdsLogic::ADBtnControl>();
    _adTriggers.clear();
    _adTriggers.push_back(std::make_unique<AdsLogic::ADTrigger_LvSuccess>(this));
    MessageCenter::AddListener(MessageID::LEVEL_NOR_WIN,
                               EXTEND_CALLBACK(this, &AdsController::OnNorLevelWin));
}

void AdsController::SetPassNorLvCount(int32_t value) {
    _passNorLvCount = value;
    Engine::SettingsStore::Instance().SetInt(key_passLvCount, value);
}

void AdsController::Update() {
    ShowHeldInterstitial();
    for (auto& trigger : _adTriggers) trigger->Update();
}

void AdsController::OnNorLevelWin() {
    TriggerADEvent(EADTrigger::NorLvWin);
}

void AdsController::TriggerADEvent(EADTrigger trigger) {
    if (trigger == EADTrigger::NorLvWin)
        SetPassNorLvCount(StoredCounter::SaturatingAdd(_passNorLvCount, 1));
    // Triggers run after the count is raised, so PassNorLvCount already includes this win: with 4
    // stored, the fifth win reads as 5.
    for (auto& t : _adTriggers) t->TriggerADEvent(trigger);
}

void AdsController::ShowBannerAD() {
    if (GameADManager* ads = GameADManager::instance()) ads->ShowBanner();
}

void AdsController::HideBannerAD() {
    if (GameADManager* ads = GameADManager::instance()) ads->HideBanner();
}

void AdsController::ShowInterstitialVideo(EInterstitialVideoScene scene) {
    const float wait = _holdUntil - Engine::GameClock::Time();
    if (wait > 0) {
        _heldScene = scene;  // Update opens it once the hold has run out
        return;
    }
    if (GameADManager* ads = GameADManager::instance())
        ads->ShowInterstitialVideoAd(EnumName(scene));
}

void AdsController::HoldInterstitials(float seconds) {
    // At time 10 a 3 s hold ends at 13; at time 11 a 1 s hold would end at 12, so 13 stays.
    _holdUntil = std::max(_holdUntil, Engine::GameClock::Time() + seconds);
}

void AdsController::ShowHeldInterstitial() {
    if (!_heldScene || Engine::GameClock::Time() < _holdUntil) return;
    const EInterstitialVideoScene scene = *_heldScene;
    // Cleared before the call, so a scene that is held again inside it is not wiped out
    // afterwards.
    _heldScene.reset();
    ShowInterstitialVideo(scene);
}

void AdsController::ShowRewardVideo(ERewardVideoScene scene, const std::string& analyticsParam,
                                    AdsLogic::RewardAction rewardVideoCallback) {
    // There is one request slot: a second click before the answer replaces the first action, scene
    // and parameter.
    _curVideoCallBack = std::move(rewardVideoCallback);
    _curVideoScene = scene;
    _curVideoParam = analyticsParam;
    const auto handler = EXTEND_CALLBACK(this, &AdsController::RewardVideoSuccessCallback);
    // Removing first keeps repeated clicks from leaving two subscriptions, which would run the
    // handler twice for one video.
    GameADManager::eventAwardVideoCallBack.Remove(handler);
    GameADManager::eventAwardVideoCallBack.Add(handler);
    ReportRewardVideo(scene, EAdAnaState::clickbtn, analyticsParam);
    if (GameADManager* ads = GameADManager::instance()) ads->ShowAwardVideo(EnumName(scene));
}

void AdsController::RewardVideoSuccessCallback(const std::string& str) {
    GameADManager::eventAwardVideoCallBack.Remove(
        EXTEND_CALLBACK(this, &AdsController::RewardVideoSuccessCallback));
    ReportRewardVideo(_curVideoScene, EAdAnaState::succeed, _curVideoParam);
    if (str != EnumName(_curVideoScene) || !_curVideoCallBack) return;
    // The request is consumed now and paid next frame, so a request made in between keeps its
    // own action instead of having it paid (or cleared) by this video.
    auto reward = std::move(_curVideoCallBack);
    // A moved-from std::function has an unspecified value; the explicit null makes the test above
    // reject a second answer.
    _curVideoCallBack = nullptr;
    Scheduler::Instance().AddFrame(
        1, false, Scheduler::OnScheduler::FromFunctor([reward] { reward(); }, "PayReward"));
}

bool AdsController::SetRewardAdBtn(AdsLogic::IRewardButton* btn, ERewardVideoScene scene,
                                   bool btnState, const std::string& analyticsParam,
                                   AdsLogic::RewardAction rewardCallback) {
    if (!_adBtnControl) return false;
    const bool shown = _adBtnControl->SetRewardAdBtn(btn, scene, btnState, analyticsParam,
                                                     std::move(rewardCallback));
    // Only a button the registry really displayed is reported, so a refused one adds no showbtn
    // event.
    if (shown) ReportRewardVideo(scene, EAdAnaState::showbtn, analyticsParam);
    return shown;
}

int32_t AdsController::GetRozezaValue(const std::string& key, int32_t defaultValue) {
    return Assets::Config::CommonFunction::GetRozezaValue(key, defaultValue);
}
