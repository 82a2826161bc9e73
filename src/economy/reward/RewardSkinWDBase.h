#pragma once
// A reward window that offers gun skins: its candidate list holds the skins it may offer now, in
// gun-skin table order. The list is rebuilt by Init (at every refill of the manager's cycle) and
// kept current in between through the skin manager's unlock event, so a skin bought in the shop
// or won elsewhere leaves it at once. The subscription ends with the window.

#include <cstdint>
#include <vector>

#include "Config/GunSkinData.h"
#include "economy/ESkinType.h"
#include "economy/reward/IRewardWindowData.h"
#include "economy/reward/RewardTypes.h"

class RewardWindowManager;
class SkinManager;

class RewardSkinWDBase : public IRewardWindowData {
public:
    explicit RewardSkinWDBase(RewardWindowManager& owner) : _owner(owner) {}
    ~RewardSkinWDBase() override;
    RewardSkinWDBase(const RewardSkinWDBase&) = delete;
    RewardSkinWDBase& operator=(const RewardSkinWDBase&) = delete;

    void Init() override;
    // Some candidate is left.
    bool HasReward() override;
    bool ShowRewardWindow() override = 0;
    // Takes the skin manager and lists every table record that CheckSkinData accepts, then
    // subscribes to the unlock event (once, however often it runs).
    virtual void SetSkinList();
    // Whether the record may be offered by this window.
    virtual bool CheckSkinData(ESkinType type, const Assets::Config::GunSkinData& data) = 0;
    // Removes the first candidate with that type and id; nothing when none matches.
    virtual void OnSkinUnlock(ESkinType type, uint32_t id);

    const std::vector<RewardWindowSkinData>& CurList() const { return _curList; }

protected:
    RewardWindowManager& _owner;
    SkinManager* _skinManager = nullptr;
    std::vector<RewardWindowSkinData> _curList;
};

// Offers one not-yet-owned surprise skin for a rewarded video.
class SurpriseSkinWD final : public RewardSkinWDBase {
public:
    using RewardSkinWDBase::RewardSkinWDBase;

    // Opens "SurpriseSkinUI" with one candidate picked uniformly; false when none is left.
    bool ShowRewardWindow() override;
    // A surprise skin the player does not own.
    bool CheckSkinData(ESkinType type, const Assets::Config::GunSkinData& data) override;
};

// A closed box for a rewarded video: now and then one of its skins, otherwise coins.
class LuckyBoxWD final : public RewardSkinWDBase {
public:
    using RewardSkinWDBase::RewardSkinWDBase;

    static constexpr float kSkinRatio = 0.15f;
    static constexpr int32_t kCoinCounts[5] = {100, 150, 200, 260, 300};

    // Coins are always possible.
    bool HasReward() override { return true; }
    // Opens "LuckyBoxUI": with a candidate left and a draw <= 0.15, (Skin, a candidate picked
    // uniformly); otherwise (Coin, one of the five counts picked uniformly). Always true.
    bool ShowRewardWindow() override;
    // A lucky-box skin the player does not own.
    bool CheckSkinData(ESkinType type, const Assets::Config::GunSkinData& data) override;

private:
    float _skinRatio = kSkinRatio;
};
