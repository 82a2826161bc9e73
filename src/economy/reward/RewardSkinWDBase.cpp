/*
 * Keeps the skin candidates of two reward windows and offers from them. Init fills _curList
 * through the subclass's CheckSkinData and subscribes to unlocks, OnSkinUnlock then shrinks the
 * list, and ShowRewardWindow picks an entry through the owner, which also opens the screen.
 */
#include "economy/reward/RewardSkinWDBase.h"

#include <algorithm>
#include <any>
#include <iterator>

#include "Config/ConfigManger.h"
#include "economy/SkinManager.h"
#include "economy/reward/RewardWindowManager.h"

namespace {

// Adding and removing each build a fresh handler here, so removal relies on handlers for the same
// window and method comparing equal.
SkinManager::SkinUnlockEvent::Handler UnlockHandler(RewardSkinWDBase* window) {
    return EXTEND_CALLBACK(window, &RewardSkinWDBase::OnSkinUnlock);
}

}  // namespace

RewardSkinWDBase::~RewardSkinWDBase() {
    // _skinManager stays null until SetSkinList has run, so a window never initialised has nothing
    // to unsubscribe.
    if (_skinManager) _skinManager->OnSkinUnlock.Remove(UnlockHandler(this));
}

void RewardSkinWDBase::Init() {
    SetSkinList();
}

bool RewardSkinWDBase::HasReward() {
    return !_curList.empty();
}

void RewardSkinWDBase::SetSkinList() {
    // Must come before the loop: both CheckSkinData overrides dereference _skinManager.
    _skinManager = &SkinManager::Instance();
    _curList.clear();
    for (const Assets::Config::GunSkinData* record :
         Assets::Config::ConfigManger::Instance().GunSkinData.GetDataList())
        if (record && CheckSkinData(ESkinType::Gun, *record))
            _curList.emplace_back(ESkinType::Gun, record);
    _skinManager->OnSkinUnlock.Add(UnlockHandler(this));
}

void RewardSkinWDBase::OnSkinUnlock(ESkinType type, uint32_t id) {
    auto it = std::find_if(_curList.begin(), _curList.end(), [&](const RewardWindowSkinData& d) {
        return d.skinType == type && d.skinData && d.skinData->ID == id;
    });
    if (it != _curList.end()) _curList.erase(it);
}

bool SurpriseSkinWD::ShowRewardWindow() {
    if (_curList.empty()) return false;
    const int32_t pick = _owner.PickIndex(static_cast<int32_t>(_curList.size()));
    // std::any stores a copy of the entry, so erasing it from _curList later leaves the screen's
    // arguments intact.
    _owner.ShowScreen("SurpriseSkinUI", {_curList[static_cast<size_t>(pick)]});
    return true;
}

bool SurpriseSkinWD::CheckSkinData(ESkinType type, const Assets::Config::GunSkinData& data) {
    return data.IsSurpriseSkin && !_skinManager->IsSkinUnlock(type, data.ID);
}

bool LuckyBoxWD::ShowRewardWindow() {
    IRewardRandom& random = _owner.Random();
    // An empty list short-circuits, so no draw is used up. A draw of 0.15 still wins a skin, 0.16
    // gives coins.
    if (!_curList.empty() && random.Value() <= _skinRatio) {
        const int32_t pick = _owner.PickIndex(static_cast<int32_t>(_curList.size()));
        _owner.ShowScreen("LuckyBoxUI", {ELuckyBoxType::Skin, _curList[static_cast<size_t>(pick)]});
        return true;
    }
    const int32_t coins =
        kCoinCounts[_owner.PickIndex(static_cast<int32_t>(std::size(kCoinCounts)))];
    _owner.ShowScreen("LuckyBoxUI", {ELuckyBoxType::Coin, coins});
    return true;
}

bool LuckyBoxWD::CheckSkinData(ESkinType type, const Assets::Config::GunSkinData& data) {
    return data.IsLuckyBox && !_skinManager->IsSkinUnlock(type, data.ID);
}
