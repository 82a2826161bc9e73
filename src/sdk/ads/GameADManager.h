#pragma once
// One operation per ad kind, each guarded by the SDK's ad switch; the self-repeating bottom banner
// with its back-off after the player closes it; the readiness test for rewarded videos; and the
// receiving end of the SDK's rewarded-video and ad-close callbacks. A scene component on "Main".

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "framework/event/CallbackEvent.h"

class GameADManager : public Engine::ComponentBase<GameADManager> {
public:
    GameADManager();
    GameADManager(const GameADManager& other);
    ~GameADManager() override;

    // The recorded manager, else a new component on "Main"; null without "Main".
    static GameADManager* instance();

    // Raised with the event type the SDK echoes: watched to the end / not finished.
    static inline Extend::Event::CallbackEvent<std::string> eventAwardVideoCallBack;
    static inline Extend::Event::CallbackEvent<std::string> eventAwardVideoClose;

    void Initialize();
    void IniAds(bool isgdpr);

    bool IncludeAD();
    bool IncentiveAd();
    // Ready when the SDK answers READY_AD (3) or CLOSE_AD (5).
    bool HasAwardVideoAD(const std::string& eventtype);
    bool AdBtnState(const std::string& adtype);

    bool ShowAwardVideo(const std::string& eventtype);
    void PlayAwardVideo(const std::string& eventtype);
    void ShowInterstitialVideoAd(const std::string& eventtype);
    void ShowInterstitial(const std::string& eventtype);

    // The banner cycle: 25 s shown, 5 s hidden, from start-up until closed three times.
    void ShowBanner();
    void HideBanner();
    void SetBannerState(bool state);
    void HideBannerByLogic();

    // SDK callbacks.
    void ShowAwardVideoCallBack(const std::string& msg);
    void ShowAwardVideoFailedCallBack(const std::string& msg);
    void ADClose(const std::string& msg);

    void AwardVideoBtnOpen(const std::string& eventtype);
    void AwardVideoBtnClose(const std::string& eventtype);
    void AwardVideoBtnNoReady(const std::string& eventtype);
    static bool IsAwardType(const std::string& msg);

    int32_t BannerCloseCount() const { return _bannerCloseCount; }
    float closeAdTime = 0.0f;

    // Seam for the device's network query; without one the device counts as online.
    using ReachabilityQuery = bool (*)();
    static void SetInternetReachability(ReachabilityQuery query) { _reachability = query; }

private:
    int32_t _bannerCloseCount = 0;
    static inline GameADManager* m_Instance = nullptr;
    static inline ReachabilityQuery _reachability = nullptr;
};
