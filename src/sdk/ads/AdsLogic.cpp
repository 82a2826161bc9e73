/*
 * Decides when a level result leads to an interstitial video, and ties reward buttons to the
 * rewarded-video flow. Wins only raise a counter; the settlement triggers test it and ask
 * AdsController for the video. For buttons, the registry asks GameADManager whether a video is
 * ready, sets the visibility and keeps one pooled ADBtnInfo per shown button, whose click leads to
 * AdsController::ShowRewardVideo.
 */
#include "sdk/ads/AdsLogic.h"

#include "framework/pool/ObjectPool.h"
#include "sdk/RozezaConfig.h"
#include "sdk/ads/AdsController.h"
#include "sdk/ads/GameADManager.h"

namespace AdsLogic {

int32_t ADTrigger_LvSuccess::_startLvCount() const {
    return RozezaConfig::FstVideo;
}

int32_t ADTrigger_LvSuccess::_lvCountPerAD() const {
    return RozezaConfig::IntervalNum;
}

void ADTrigger_LvSuccess::TriggerADEvent(EADTrigger trigger) {
    switch (trigger) {
        case EADTrigger::NorLvWin: {
            const int32_t passed = _adsController->PassNorLvCount();  // already counted
            if (passed < _startLvCount()) return;
            // Fills the counter so that the settlement right after the threshold win already
            // passes the test. With FstVideo 3 and IntervalNum 2, win 3 sets it to 2 and then
            // counts to 3. A run that starts with the threshold already passed skips this and
            // counts up from 0.
            if (passed == _startLvCount()) _lvCounter = _lvCountPerAD();
            ++_lvCounter;
            return;
        }
        case EADTrigger::NorLvSettlement_ToNext:
            if (_lvCounter >= _lvCountPerAD())
                _adsController->ShowInterstitialVideo(EInterstitialVideoScene::NextLevelVideo);
            return;
        case EADTrigger::NorLvSettlement_ToMenu:
            if (_lvCounter >= _lvCountPerAD())
                _adsController->ShowInterstitialVideo(EInterstitialVideoScene::BackMenuVideo);
            return;
    }
}

void ADBtnInfo::SetInfo(IRewardButton* adbtn, ERewardVideoScene scene, RewardAction rewardCallback,
                        std::string analyticsParam) {
    ADBtn = adbtn;
    Scene = scene;
    RewardCallback = std::move(rewardCallback);
    AnalyticsParam = std::move(analyticsParam);
    if (ADBtn) ADBtn->AddClickListener(EXTEND_CALLBACK(this, &ADBtnInfo::BtnClick));
}

// Calls the button, so a registered button must still be alive here. The listener comes off before
// ADBtn is reset, since afterwards the info no longer knows which button holds it.
void ADBtnInfo::Clear() {
    if (ADBtn) ADBtn->RemoveClickListener(EXTEND_CALLBACK(this, &ADBtnInfo::BtnClick));
    ADBtn = nullptr;
    Scene = ERewardVideoScene::None;
    RewardCallback = nullptr;
    AnalyticsParam.clear();
}

void ADBtnInfo::BtnClick() {
    // The action is copied, not moved, so the same button can be clicked again.
    if (AdsController* ads = AdsController::Instance())
        ads->ShowRewardVideo(Scene, AnalyticsParam, RewardCallback);
}

ADBtnControl::ADBtnControl() {
    _showingAdBtns.reserve(5);
}

ADBtnControl::~ADBtnControl() {
    // The buttons may outlive the registry: take the handlers off them.
    for (auto& [button, info] : _showingAdBtns) info->Clear();
}

bool ADBtnControl::SetRewardAdBtn(IRewardButton* adbtn, ERewardVideoScene scene, bool btnState,
                                  const std::string& analyticsParam, RewardAction rewardCallback) {
    if (!btnState) {
        RewardAdBtn_Hide(adbtn, scene);
        return false;
    }
    DelIfExisted(adbtn);
    // Without a ready video the button is hidden and left unregistered, and the action is dropped.
    if (!SetAwardADBtnState(adbtn, EnumName(scene), true)) return false;
    std::unique_ptr<ADBtnInfo> info = Extend::Pool::ObjectPool::Spawn<ADBtnInfo>();
    info->SetInfo(adbtn, scene, std::move(rewardCallback), analyticsParam);
    _showingAdBtns[adbtn] = std::move(info);
    return true;
}

void ADBtnControl::RewardAdBtn_Hide(IRewardButton* adbtn, ERewardVideoScene scene) {
    SetAwardADBtnState(adbtn, EnumName(scene), false);
    DelIfExisted(adbtn);
}

void ADBtnControl::DelIfExisted(IRewardButton* adbtn) {
    auto it = _showingAdBtns.find(adbtn);
    if (it == _showingAdBtns.end()) return;
    // Taken out before the erase, which would otherwise destroy the info instead of letting it
    // return to the pool.
    std::unique_ptr<ADBtnInfo> info = std::move(it->second);
    _showingAdBtns.erase(it);
    info->Clear();
    Extend::Pool::ObjectPool::Recycle(std::move(info));
}

bool ADBtnControl::SetAwardADBtnState(IRewardButton* adbtn, const std::string& scene, bool state) {
    bool visible = false;
    if (state) {
        GameADManager* ads = GameADManager::instance();
        visible = ads && ads->AdBtnState(scene);
    }
    if (adbtn) adbtn->SetButtonVisible(visible);
    return visible;
}

}  // namespace AdsLogic
