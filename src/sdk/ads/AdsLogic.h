#pragma once
// The placement policy's parts: ad triggers (interstitial pacing after normal-level results) and
// the registry of on-screen reward buttons, shown only while a video is ready.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "sdk/AdEnums.h"
#include "sdk/ads/IRewardButton.h"

class AdsController;

namespace AdsLogic {

using RewardAction = std::function<void()>;

class ADTriggerBase {
public:
    explicit ADTriggerBase(AdsController* owner) : _adsController(owner) {}
    virtual ~ADTriggerBase() = default;
    // Every frame; nothing to do for the triggers the game has.
    virtual void Update() {}
    virtual void TriggerADEvent(EADTrigger trigger) = 0;

protected:
    AdsController* _adsController;
};

// Interstitials after normal-level results, from the FstVideo-th win on, paced by IntervalNum.
class ADTrigger_LvSuccess : public ADTriggerBase {
public:
    using ADTriggerBase::ADTriggerBase;
    void TriggerADEvent(EADTrigger trigger) override;

    int32_t _startLvCount() const;
    int32_t _lvCountPerAD() const;
    int32_t LvCounter() const { return _lvCounter; }

private:
    int32_t _lvCounter = 0;  // never saved: a new run starts again at 0
};

// One registered reward button; pooled.
class ADBtnInfo {
public:
    void SetInfo(IRewardButton* adbtn, ERewardVideoScene scene, RewardAction rewardCallback,
                 std::string analyticsParam);
    void Clear();
    void BtnClick();

    IRewardButton* ADBtn = nullptr;
    ERewardVideoScene Scene = ERewardVideoScene::None;
    RewardAction RewardCallback;
    std::string AnalyticsParam;
};

class ADBtnControl {
public:
    ADBtnControl();
    ~ADBtnControl();

    // True when the button was registered and shown.
    bool SetRewardAdBtn(IRewardButton* adbtn, ERewardVideoScene scene, bool btnState,
                        const std::string& analyticsParam, RewardAction rewardCallback);
    void RewardAdBtn_Hide(IRewardButton* adbtn, ERewardVideoScene scene);
    void DelIfExisted(IRewardButton* adbtn);
    bool SetAwardADBtnState(IRewardButton* adbtn, const std::string& scene, bool state);

    bool IsRegistered(IRewardButton* adbtn) const { return _showingAdBtns.count(adbtn) != 0; }
    std::size_t Count() const { return _showingAdBtns.size(); }

private:
    std::unordered_map<IRewardButton*, std::unique_ptr<ADBtnInfo>> _showingAdBtns;
};

}  // namespace AdsLogic
