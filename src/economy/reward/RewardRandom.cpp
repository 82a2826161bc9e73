#include "economy/reward/RewardRandom.h"

#include "economy/reward/RandomHelper.h"

PlatformRewardRandom::PlatformRewardRandom()
    : _rng(static_cast<uint32_t>(RandomHelper::CryptoSeed())) {}

int32_t PlatformRewardRandom::Range(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // One seed gives the same picks on every platform: mt19937's output is fixed by the standard,
    // but how a std::uniform_int_distribution uses it is not (the desktop's and the browser's C++
    // libraries differ). So the bounded draw is done here: the high word of output x span, with
    // the few outputs that would favour low values drawn again.
    const uint32_t span = static_cast<uint32_t>(int64_t(maxExclusive) - minInclusive);
    const uint32_t threshold = (0u - span) % span;  // 2^32 mod span
    for (;;) {
        const uint64_t product = uint64_t(static_cast<uint32_t>(_rng())) * span;
        if (static_cast<uint32_t>(product) >= threshold)
            return static_cast<int32_t>(int64_t(minInclusive) + int64_t(product >> 32));
    }
}

float PlatformRewardRandom::Value() {
    // Both ends included, as the windows' chance test reads it.
    return static_cast<float>(_rng() - std::mt19937::min()) /
           static_cast<float>(std::mt19937::max() - std::mt19937::min());
}
