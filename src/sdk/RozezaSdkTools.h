#pragma once
// The one bridge between the game and the platform SDK. Every operation is an instance call by
// Java method name on the host activity; the first call of a run fetches the activity from the
// host player class and calls its "Initialize" once. The SDK's callbacks arrive as scene
// messages to the object "RozezaSdk" (this component's object) and are forwarded to the ad
// manager. Results are passed on unchanged; nothing is checked or retried. Main thread only.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "java/JavaClass.h"
#include "java/SceneMessages.h"
#include "sdk/RozezaSdkTypes.h"

// A wall-clock date-time without a time zone, to the millisecond.
using SdkDateTime = std::chrono::sys_time<std::chrono::milliseconds>;

class RozezaSdkTools : public Engine::ComponentBase<RozezaSdkTools>,
                       public Engine::Java::IMessageReceiver {
public:
    // The name the SDK addresses its callbacks to.
    static constexpr const char* kObjectName = "RozezaSdk";

    RozezaSdkTools();
    RozezaSdkTools(const RozezaSdkTools& other);
    ~RozezaSdkTools() override;

    // The bridge: the recorded one, else one found in the scene, else a new one under "Main"
    // (object "RozezaSdk"). Null without either.
    static RozezaSdkTools* instance();

    // Analytics.
    void CustomEvent(const std::string& eventid);
    void CustomEventMap(const std::string& eventid, const std::string& key, const std::string& val);
    void CustomEventMapString(const std::string& eventid, const std::string& val_str);
    void AdjustCustomEventMap(const std::string& eventid, const std::string& key,
                              const std::string& val);
    void AdjustCustomEventMapString(const std::string& eventid, const std::string& val_str);
    void CustomEventObject(const std::string& eventid, const std::string& val_str,
                           const std::string& val_int, const std::string& val_long,
                           const std::string& val_float, const std::string& val_double,
                           const std::string& val_short);
    void RewardBtnShow(const std::string& eventType);
    void RewardBtnClick(const std::string& eventType);
    void LevelStart(const std::string& lvid);
    void LevelFail(const std::string& lvid);
    void LevelFinish(const std::string& lvid);
    void startLevelVorn(int32_t stageId, const std::string& segment);
    void failLevelVorn(int32_t stageId, int32_t score, const std::string& segment);
    void finishLevelVorn(int32_t stageId, int32_t score, const std::string& segment);
    void OnUnlockStage(const std::string& segment, int32_t stageId);
    void SavePlayerInfo(int32_t level, int32_t vip);
    void sendGamingInfo(int32_t type, int64_t value);

    // Ads.
    bool IncludeAD();
    bool ShowState(const std::string& key);
    int32_t HasAwardVideoAD(const std::string& eventtype);
    bool ShowAwardVideo(const std::string& eventtype);
    void ShowInterstitialVideoAd(const std::string& eventtype);
    void ShowInterstitial(const std::string& eventtype);
    // The SDK's banner calls take no event type.
    void ShowBannerAd(const std::string& eventtype, bool bottom);
    void HideBannerAd();
    bool HasNative(const std::string& eventtype);
    void ShowNativeAd(const std::string& eventType, int32_t x, int32_t y, int32_t w, int32_t h);
    void HideNativeAd();
    void CloseNativeAd();
    void SetNativeAdSize(int32_t width, int32_t height);
    bool ShowAdTip();

    // Remote configuration.
    int32_t GetConfigInt(const std::string& key);
    std::string GetConfigString(const std::string& key);
    int64_t GetConfigLong(const std::string& key);
    float GetConfigFloat(const std::string& key);
    double GetConfigDouble(const std::string& key);
    bool GetConfigBoolean(const std::string& key);

    // Channel.
    std::string GetChannelName();
    void LeisureGameSubject();

    // App and phone.
    void ExitSDK();
    std::string GetSDKVersion();
    void ShowPrivacyPolicy();
    void GotoMarket(std::function<void()> successCallback);
    void GameFourum();
    void Share(const std::string& appname);
    bool ShowLogin();
    bool ShowMarket();
    int64_t GetStandardTime();
    void CallPhone(const std::string& phonenumber);
    bool CopyContent(const std::string& content);
    bool skipQQChat(const std::string& number);
    bool joinQQGroup(const std::string& qqgroup);

    // Time conversions (no Java call).
    static SdkDateTime NowTime();
    static uint64_t GetDateTime(SdkDateTime dt);
    static SdkDateTime dtVal2Bcd(int64_t dtVal);

    // SDK callbacks (the protocol: these method names arrive as scene messages).
    void ShowAwardVideoCallBack(const std::string& msg);
    void ShowAwardVideoFailedCallBack(const std::string& msg);
    void ADClose(const std::string& msg);
    void GotoMarketCallBack(const std::string& msg);
    void GetMarket();
    void LoadConfCallBack(const std::string& msg);
    void onAdCallback(const std::string& value);
    void ShareCallBack(const std::string& msg);
    bool ReceiveMessage(std::string_view method, const std::string& arg) override;

    std::optional<Engine::Java::JavaClass> jc;
    Engine::Java::JavaObject jo;
    SdkDateTime curdateTime{};
    bool IsGotoMarket = false;
    std::function<void()> RateSuccessCallback;

private:
    // Fetches the activity and initialises the SDK on the first call of the run.
    void EnsureActivity();
    template <typename R = void, typename... Args>
    R CallSdk(const char* method, const Args&... args) {
        EnsureActivity();
        return jo.Call<R>(method, args...);
    }
    void OnMarketReturn();

    static RozezaSdkTools* m_Instance;
};
