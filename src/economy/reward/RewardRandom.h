#pragma once
// The uniform picks of the reward windows (which window, which skin, skin or coins, how many
// coins) all come from one source that the reward window manager holds. The game's source is a
// pseudo-random generator seeded once from the platform's cryptographic source; tests install
// their own to fix the picks.

#include <cstdint>
#include <random>

class IRewardRandom {
public:
    virtual ~IRewardRandom() = default;
    // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
    virtual int32_t Range(int32_t minInclusive, int32_t maxExclusive) = 0;
    // Uniform in [0, 1].
    virtual float Value() = 0;
};

class PlatformRewardRandom final : public IRewardRandom {
public:
    // Seeds from the platform's cryptographic source (RandomHelper::CryptoSeed).
    PlatformRewardRandom();
    explicit PlatformRewardRandom(uint32_t seed) : _rng(seed) {}

    int32_t Range(int32_t minInclusive, int32_t maxExclusive) override;
    float Value() override;

private:
    std::mt19937 _rng;
};
