#pragma once
// The SDK's online integers that pace ads and reward windows. Read once at start-up (the first
// step of the app's start-up, which is also the run's first SDK call), never refreshed. A remote
// value of 0 or a missing one leaves the default.

#include <cstdint>

class RozezaConfig {
public:
    static inline int32_t FstAwardPop = 3;
    static inline int32_t AwardIntervalNum = 3;
    // Seconds before a reward window's give-up button appears; the remote value is held to
    // 0..kMaxDelayGiveUp, so no answer of the SDK can keep the player in a window for long.
    static inline int32_t DelayGiveUp = 1;
    static constexpr int32_t kMaxDelayGiveUp = 10;
    static inline int32_t FstVideo = 1;
    static inline int32_t IntervalNum = 1;

    // Connects CommonFunction::GetRozezaValue to the bridge, then reads the five values in order.
    static void Initialize();
    // Makes CommonFunction::GetRozezaValue ask the bridge's GetConfigInt. Idempotent.
    static void InstallRemoteValueHook();
};
