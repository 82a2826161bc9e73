/*
 * Connects the game with the phone's Java SDK in both directions. Outgoing methods pass a Java
 * method name and arguments to CallSdk; the names must match Java's exactly, including case.
 * Incoming messages enter through ReceiveMessage, which finds the handler by name: ad results go
 * on to GameADManager, and a return from the market runs the callback stored by GotoMarket.
 * Callers reach the shared object through instance(), which finds or creates it when needed.
 */
#include "sdk/RozezaSdkTools.h"

#include <ctime>

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "java/HostPlayer.h"
#include "sdk/ads/GameADManager.h"

using Engine::Java::JavaObject;

// A plain pointer that owns nothing. It is claimed by the first object constructed and released by
// that object's destructor.
RozezaSdkTools* RozezaSdkTools::m_Instance = nullptr;

RozezaSdkTools::RozezaSdkTools() {
    if (!m_Instance) m_Instance = this;
}

// A copy constructor does not run the default one, so the claim on m_Instance is repeated here. A
// pending market visit and its callback are copied too.
RozezaSdkTools::RozezaSdkTools(const RozezaSdkTools& other)
    : ComponentBase(other),
      jc(other.jc),
      jo(other.jo),
      curdateTime(other.curdateTime),
      IsGotoMarket(other.IsGotoMarket),
      RateSuccessCallback(other.RateSuccessCallback) {
    if (!m_Instance) m_Instance = this;
}

RozezaSdkTools::~RozezaSdkTools() {
    // The test keeps a second object from clearing the pointer of the first. Without the reset,
    // instance() would return a destroyed object.
    if (m_Instance == this) m_Instance = nullptr;
}

// Tries the known object, then one in the active scene, then creates one below "Main". It returns
// null when there is no active scene or no "Main", so callers have to test the result; a later
// call tries again.
RozezaSdkTools* RozezaSdkTools::instance() {
    if (m_Instance) return m_Instance;
    Engine::Scene* scene = Engine::Scene::Active();
    if (!scene) return nullptr;
    if (auto* found = scene->FindObjectOfType<RozezaSdkTools>()) {
        m_Instance = found;
        return m_Instance;
    }
    Engine::GameObject* main = scene->Find("Main");
    if (!main) return nullptr;
    Engine::GameObject* object = Engine::GameObject::Create("RozezaSdkTools", main->transform());
    m_Instance = object->AddComponent<RozezaSdkTools>();
    // The SDK sends its callbacks to this name.
    object->SetName(kObjectName);
    return m_Instance;
}

// The Java activity is fetched on first use, so constructing the component touches no Java class.
// Once jo is set, "Initialize" is not sent again, and a copy that took over jo skips it as well.
void RozezaSdkTools::EnsureActivity() {
    if (!jo.IsNull()) return;
    jc.emplace(Engine::Java::kPlayerClassName);
    jo = jc->GetStatic<JavaObject>(Engine::Java::kPlayerActivityField);
    jo.Call("Initialize");
}

// Analytics.
void RozezaSdkTools::CustomEvent(const std::string& eventid) {
    CallSdk("CustomEvent", eventid);
}
void RozezaSdkTools::CustomEventMap(const std::string& eventid, const std::string& key,
                                    const std::string& val) {
    CallSdk("CustomEventMap", eventid, key, val);
}
void RozezaSdkTools::CustomEventMapString(const std::string& eventid, const std::string& val_str) {
    CallSdk("CustomEventMapString", eventid, val_str);
}
// The three-argument form calls "AdjustCustomEvent", the two-argument one "AdjustCustomEventMap".
void RozezaSdkTools::AdjustCustomEventMap(const std::string& eventid, const std::string& key,
                                          const std::string& val) {
    CallSdk("AdjustCustomEvent", eventid, key, val);
}
void RozezaSdkTools::AdjustCustomEventMapString(const std::string& eventid,
                                                const std::string& val_str) {
    CallSdk("AdjustCustomEventMap", eventid, val_str);
}
void RozezaSdkTools::CustomEventObject(const std::string& eventid, const std::string& val_str,
                                       const std::string& val_int, const std::string& val_long,
                                       const std::string& val_float, const std::string& val_double,
                                       const std::string& val_short) {
    CallSdk("CustomEventObject", eventid, val_str, val_int, val_long, val_float, val_double,
            val_short);
}
void RozezaSdkTools::RewardBtnShow(const std::string& eventType) {
    CallSdk("RewardBtnShow", eventType);
}
void RozezaSdkTools::RewardBtnClick(const std::string& eventType) {
    CallSdk("RewardBtnClick", eventType);
}
// Reports the level twice, as the SDK's own level call and as a general event. For level "12"
// these are startLevel("12") and then the event "Level" with key "LevelStart" and value "12".
// LevelFail and LevelFinish follow the same pattern.
void RozezaSdkTools::LevelStart(const std::string& lvid) {
    CallSdk("startLevel", lvid);
    CustomEventMap("Level", "LevelStart", lvid);
}
void RozezaSdkTools::LevelFail(const std::string& lvid) {
    CallSdk("failLevel", lvid);
    CustomEventMap("Level", "LevelFail", lvid);
}
void RozezaSdkTools::LevelFinish(const std::string& lvid) {
    CallSdk("finishLevel", lvid);
    CustomEventMap("Level", "LevelFinish", lvid);
}
// The Vorn operations take the stage first; Java takes the segment first.
void RozezaSdkTools::startLevelVorn(int32_t stageId, const std::string& segment) {
    CallSdk("startLevelVorn", segment, stageId);
}
// For stage 7, score 50 and segment "a", Java receives "a", 7, 50. Swapping the two integers would
// still compile, so keep their order.
void RozezaSdkTools::failLevelVorn(int32_t stageId, int32_t score, const std::string& segment) {
    CallSdk("failLevelVorn", segment, stageId, score);
}
void RozezaSdkTools::finishLevelVorn(int32_t stageId, int32_t score, const std::string& segment) {
    CallSdk("finishLevelVorn", segment, stageId, score);
}
// This one already takes the segment first, so nothing is reordered.
void RozezaSdkTools::OnUnlockStage(const std::string& segment, int32_t stageId) {
    CallSdk("onUnlockStage", segment, stageId);
}
void RozezaSdkTools::SavePlayerInfo(int32_t level, int32_t vip) {
    CallSdk("savePlayerInfo", level, vip);
}
void RozezaSdkTools::sendGamingInfo(int32_t type, int64_t value) {
    CallSdk("sendGamingInfo", type, value);
}

// Ads.
bool RozezaSdkTools::IncludeAD() {
    return CallSdk<bool>("includeAD");
}
bool RozezaSdkTools::ShowState(const std::string& key) {
    return CallSdk<bool>("showState", key);
}
// The SDK answers with a number rather than a yes or no, and it is passed on without being
// interpreted.
int32_t RozezaSdkTools::HasAwardVideoAD(const std::string& eventtype) {
    return CallSdk<int32_t>("hasAwardVideoAD", eventtype);
}
// The returned flag is the SDK's direct answer to the request. The result of the video comes
// separately, through ReceiveMessage.
bool RozezaSdkTools::ShowAwardVideo(const std::string& eventtype) {
    return CallSdk<bool>("openAwardVideoAD", eventtype);
}
void RozezaSdkTools::ShowInterstitialVideoAd(const std::string& eventtype) {
    CallSdk("showInterstitialVideoAd", eventtype);
}
void RozezaSdkTools::ShowInterstitial(const std::string& eventtype) {
    CallSdk("openInterstitialAD", eventtype);
}
// The event type is not sent: the position alone selects one of two Java methods without
// arguments.
void RozezaSdkTools::ShowBannerAd(const std::string& /*eventtype*/, bool bottom) {
    CallSdk(bottom ? "openBannerADBottom" : "openBannerADTop");
}
// One call serves both banner positions, so the caller need not remember which was opened.
void RozezaSdkTools::HideBannerAd() {
    CallSdk("closeBannerAD");
}
bool RozezaSdkTools::HasNative(const std::string& eventtype) {
    return CallSdk<bool>("hasNative", eventtype);
}
void RozezaSdkTools::ShowNativeAd(const std::string& eventType, int32_t x, int32_t y, int32_t w,
                                  int32_t h) {
    CallSdk("showNativeAd", eventType, x, y, w, h);
}
void RozezaSdkTools::HideNativeAd() {
    CallSdk("hideNativeAd");
}
void RozezaSdkTools::CloseNativeAd() {
    CallSdk("closeNativeAd");
}
void RozezaSdkTools::SetNativeAdSize(int32_t width, int32_t height) {
    CallSdk("setNativeAdSize", width, height);
}
bool RozezaSdkTools::ShowAdTip() {
    return CallSdk<bool>("showADTip");
}

// Remote configuration.
int32_t RozezaSdkTools::GetConfigInt(const std::string& key) {
    return CallSdk<int32_t>("GetConfigInt", key);
}
// Each typed getter asks a Java method of its own; no value is converted from one type to another
// here.
std::string RozezaSdkTools::GetConfigString(const std::string& key) {
    return CallSdk<std::string>("GetConfigString", key);
}
int64_t RozezaSdkTools::GetConfigLong(const std::string& key) {
    return CallSdk<int64_t>("GetConfigLong", key);
}
float RozezaSdkTools::GetConfigFloat(const std::string& key) {
    return CallSdk<float>("GetConfigFloat", key);
}
double RozezaSdkTools::GetConfigDouble(const std::string& key) {
    return CallSdk<double>("GetConfigDouble", key);
}
bool RozezaSdkTools::GetConfigBoolean(const std::string& key) {
    return CallSdk<bool>("GetConfigBoolean", key);
}

// Channel.
std::string RozezaSdkTools::GetChannelName() {
    // MoreGameBtn compares this text exactly with "oppo", so changing its case here would hide
    // that button.
    return CallSdk<std::string>("GetChannelName");
}
void RozezaSdkTools::LeisureGameSubject() {
    CallSdk("LeisureGameSubject");
}

// App and phone.
void RozezaSdkTools::ExitSDK() {
    CallSdk("exit");
}
std::string RozezaSdkTools::GetSDKVersion() {
    return CallSdk<std::string>("GetSDKVersion");
}
void RozezaSdkTools::ShowPrivacyPolicy() {
    CallSdk("showPrivacyPolicy");
}
void RozezaSdkTools::GotoMarket(std::function<void()> successCallback) {
    // Flag and callback are set before the call, so a return reported early still finds them. A
    // second visit started before the return replaces the first callback, and an empty callback is
    // allowed.
    IsGotoMarket = true;
    RateSuccessCallback = std::move(successCallback);
    CallSdk("gotoMarket");
}
void RozezaSdkTools::GameFourum() {
    CallSdk("gameForum");
}
void RozezaSdkTools::Share(const std::string& appname) {
    CallSdk("share", appname);
}
bool RozezaSdkTools::ShowLogin() {
    return CallSdk<bool>("showLogin");
}
bool RozezaSdkTools::ShowMarket() {
    return CallSdk<bool>("showMarket");
}
int64_t RozezaSdkTools::GetStandardTime() {
    const int64_t ms = CallSdk<int64_t>("getStandardTime");
    // Keeps a decoded copy of the same moment, while the caller gets the raw milliseconds.
    curdateTime = dtVal2Bcd(ms);
    return ms;
}
void RozezaSdkTools::CallPhone(const std::string& phonenumber) {
    CallSdk("callPhone", phonenumber);
}
bool RozezaSdkTools::CopyContent(const std::string& content) {
    return CallSdk<bool>("copyContent", content);
}
bool RozezaSdkTools::skipQQChat(const std::string& number) {
    return CallSdk<bool>("skipQQChat", number);
}
bool RozezaSdkTools::joinQQGroup(const std::string& qqgroup) {
    CallSdk<bool>("joinQQGroup", qqgroup);
    return false;
}

// Time.
SdkDateTime RozezaSdkTools::NowTime() {
    using namespace std::chrono;
    // Rounded down to whole milliseconds, the precision of SdkDateTime.
    const auto now = floor<milliseconds>(system_clock::now());
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    // Fills the caller's own struct, unlike localtime, which shares a static one.
    localtime_r(&t, &local);
    // The offset moves the value to local wall-clock time: at UTC+8, 28800 s are added and 04:00
    // UTC reads as 12:00. The result is therefore no longer a true Unix time unless the offset is
    // 0.
    return now + seconds(local.tm_gmtoff);
}

// Gives whole seconds: 1999 ms become 1, and -1500 ms become -1, which is returned as
// 18446744073709551615.
uint64_t RozezaSdkTools::GetDateTime(SdkDateTime dt) {
    using namespace std::chrono;
    // duration_cast truncates toward zero; a date before 1970 wraps to two's complement.
    return static_cast<uint64_t>(duration_cast<seconds>(dt.time_since_epoch()).count());
}

// Takes the number as plain milliseconds since 1970, not as packed digits, and applies no time
// zone: 86400000 gives 2 January 1970, 00:00.
SdkDateTime RozezaSdkTools::dtVal2Bcd(int64_t dtVal) {
    return SdkDateTime(std::chrono::milliseconds(dtVal));
}

// Callbacks.
void RozezaSdkTools::ShowAwardVideoCallBack(const std::string& msg) {
    // The text is handed over unread; the bridge keeps no ad state of its own, and the next two
    // handlers work the same way.
    GameADManager::instance()->ShowAwardVideoCallBack(msg);
}
void RozezaSdkTools::ShowAwardVideoFailedCallBack(const std::string& msg) {
    GameADManager::instance()->ShowAwardVideoFailedCallBack(msg);
}
void RozezaSdkTools::ADClose(const std::string& msg) {
    GameADManager::instance()->ADClose(msg);
}
void RozezaSdkTools::GotoMarketCallBack(const std::string& /*msg*/) {
    OnMarketReturn();
}
// Shares OnMarketReturn with GotoMarketCallBack. If both messages arrive for one visit, the flag
// lets just the first take effect.
void RozezaSdkTools::GetMarket() {
    OnMarketReturn();
}
// Logs the text and nothing more; the values RozezaConfig read at start-up are not refreshed.
void RozezaSdkTools::LoadConfCallBack(const std::string& msg) {
    Engine::Log::Error("配置回调" + msg);
}
// This handler and the next do nothing, but their table entries make ReceiveMessage report the
// names as known.
void RozezaSdkTools::onAdCallback(const std::string& /*value*/) {}
void RozezaSdkTools::ShareCallBack(const std::string& /*msg*/) {}

void RozezaSdkTools::OnMarketReturn() {
    if (!IsGotoMarket) return;
    // Lowered before the callback runs: if the callback calls GotoMarket, lowering it afterwards
    // would cancel the new visit.
    IsGotoMarket = false;
    if (RateSuccessCallback) {
        // Cleared before running, so a callback that starts another visit keeps its own.
        auto callback = std::move(RateSuccessCallback);
        // A moved-from std::function may still hold something, so it is emptied explicitly to keep
        // the callback from running twice.
        RateSuccessCallback = nullptr;
        callback();
    }
}

// Finds the handler by exact, case-sensitive name and runs it before returning, so the caller
// waits for it. An unknown name returns false and changes nothing.
bool RozezaSdkTools::ReceiveMessage(std::string_view method, const std::string& arg) {
    using Handler = void (*)(RozezaSdkTools&, const std::string&);
    struct Entry {
        std::string_view name;
        Handler handler;
    };
    // A new SDK message needs an entry here as well as its method. The lambdas capture nothing, so
    // they convert to plain function pointers and the table can be constexpr; the object is passed
    // in as an argument.
    static constexpr Entry kProtocol[] = {
        {"ShowAwardVideoCallBack",
         [](RozezaSdkTools& s, const std::string& a) { s.ShowAwardVideoCallBack(a); }},
        {"ShowAwardVideoFailedCallBack",
         [](RozezaSdkTools& s, const std::string& a) { s.ShowAwardVideoFailedCallBack(a); }},
        {"ADClose", [](RozezaSdkTools& s, const std::string& a) { s.ADClose(a); }},
        {"GotoMarketCallBack",
         [](RozezaSdkTools& s, const std::string& a) { s.GotoMarketCallBack(a); }},
        {"GetMarket", [](RozezaSdkTools& s, const std::string&) { s.GetMarket(); }},
        {"LoadConfCallBack",
         [](RozezaSdkTools& s, const std::string& a) { s.LoadConfCallBack(a); }},
        {"onAdCallback", [](RozezaSdkTools& s, const std::string& a) { s.onAdCallback(a); }},
        {"ShareCallBack", [](RozezaSdkTools& s, const std::string& a) { s.ShareCallBack(a); }},
    };
    for (const Entry& e : kProtocol) {
        if (e.name == method) {
            e.handler(*this, arg);
            return true;
        }
    }
    return false;
}
