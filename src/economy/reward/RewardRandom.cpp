/*
 * Draws integers and fractions from one generator per object, so the results depend on the order
 * of calls.
 */
#include "economy/reward/RewardRandom.h"

#include "economy/reward/RandomHelper.h"

PlatformRewardRandom::PlatformRewardRandom()
    : _rng(static_cast<uint32_t>(RandomHelper::CryptoSeed())) {}

int32_t PlatformRewardRandom::Range(int32_t minInclusive, int32_t maxExclusive) {
    // An empty range leaves the generator untouched; 3 and 6 give 3, 4 or 5.
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int32_t>(minInclusive, maxExclusive - 1)(_rng);
}

float PlatformRewardRandom::Value() {
    // Both ends included, as the windows' chance test reads it.
    return static_cast<float>(_rng() - std::mt19937::min()) /
           static_cast<float>(std::mt19937::max() - std::mt19937::min());
}
