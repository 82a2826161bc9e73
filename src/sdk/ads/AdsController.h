#pragma once
// The ad placement policy: the banner at start-up, interstitial videos after normal-level results
// (paced by RozezaConfig::FstVideo and IntervalNum), rewarded-video requests that carry their own
// reward action (run one frame after the SDK confirms the video was watched, and only for the
// placement that asked), and the registry of on-screen reward buttons.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/singleton/ScenoSingleton.h"
#include "sdk/AdEnums.h"
#include "sdk/ads/AdsLogic.h"

class AdsController : public ScenoSingleton<AdsController> {
public:
    static constexpr const char* key_passLvCount = "AdsContpassLvCount";

    AdsController() = default;
    AdsController(const AdsController& other);
    ~AdsController() override;

    void Initialize() override;

    int32_t PassNorLvCount() const { return _passNorLvCount; }
    void SetPassNorLvCount(int32_t value);

    void TriggerADEvent(EADTrigger trigger);
    void ShowBannerAD();
    void HideBannerAD();
    // Opens at once, or, while a hold runs, when the hold ends (only the last one asked for).
    void ShowInterstitialVideo(EInterstitialVideoScene scene);
    // Keeps interstitials back for `seconds` of game time from now: a payment's coins are still
    // flying into the counter, and an ad over them would hide what was just earned. A shorter
    // hold never cuts a longer one short. The frame step opens a waiting one when the hold ends.
    void HoldInterstitials(float seconds);
    bool InterstitialWaiting() const { return _heldScene.has_value(); }
    void ShowRewardVideo(ERewardVideoScene scene, const std::string& analyticsParam,
                         AdsLogic::RewardAction rewardVideoCallback);
    bool SetRewardAdBtn(AdsLogic::IRewardButton* btn, ERewardVideoScene scene, bool btnState,
                        const std::string& analyticsParam, AdsLogic::RewardAction rewardCallback);
    int32_t GetRozezaValue(const std::string& key, int32_t defaultValue);

    // The handler subscribed to GameADManager::eventAwardVideoCallBack while a request is pending.
    void RewardVideoSuccessCallback(const std::string& str);
    void OnNorLevelWin();

    // For inspection (tests, debug overlays).
    const std::vector<std::unique_ptr<AdsLogic::ADTriggerBase>>& Triggers() const {
        return _adTriggers;
    }
    AdsLogic::ADBtnControl* BtnControl() const { return _adBtnControl.get(); }
    ERewardVideoScene CurVideoScene() const { return _curVideoScene; }

protected:
    void Update() override;

private:
    void ShowHeldInterstitial();

    int32_t _passNorLvCount = 0;
    std::vector<std::unique_ptr<AdsLogic::ADTriggerBase>> _adTriggers;
    std::unique_ptr<AdsLogic::ADBtnControl> _adBtnControl;
    AdsLogic::RewardAction _curVideoCallBack;
    ERewardVideoScene _curVideoScene = ERewardVideoScene::None;
    std::string _curVideoParam;
    float _holdUntil = 0;  // game time
    std::optional<EInterstitialVideoScene> _heldScene;
};
