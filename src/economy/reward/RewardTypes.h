#pragma once
// What a lucky box holds and what the prize screen shows, and the skin a reward window offers.

#include <cstdint>

#include "Config/GunSkinData.h"
#include "economy/ESkinType.h"
#include "economy/reward/RandomHelper.h"

enum class ELuckyBoxType : int32_t { Skin = 0, Coin = 1 };
enum class ERewardType : int32_t { Coin = 0, GunSkin = 1 };

// One skin a window may offer. The record belongs to the gun-skin table, which lives for the
// whole run. Every offer weighs the same: the weight reads 1 and ignores writes.
struct RewardWindowSkinData : public IRandomObject {
    RewardWindowSkinData() = default;
    RewardWindowSkinData(ESkinType type, const Assets::Config::GunSkinData* data)
        : skinType(type), skinData(data) {}

    ESkinType skinType = ESkinType::Gun;
    const Assets::Config::GunSkinData* skinData = nullptr;

    int32_t Weight() const override { return 1; }
    void SetWeight(int32_t) override {}
};
