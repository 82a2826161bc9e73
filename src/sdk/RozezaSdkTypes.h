#pragma once
// The SDK's own codes, as it sends and answers them.

#include <cstdint>

// What "hasAwardVideoAD" answers.
enum class RozezaAdCallbackType : int32_t {
    INIT_AD = 0,
    REQUEST_AD = 1,
    ERROR_AD = 2,
    READY_AD = 3,
    SHOW_AD = 4,
    CLOSE_AD = 5,
    CLICK_AD = 6,
    PLAY_FINISH = 7,
    ON_REWARD = 8,
    ON_REWARD_FAILED = 9,
};

// Ad kinds; the first field of the SDK's ad-close message is one of these names.
enum class RozezaAdType : int32_t {
    NONE = 0,
    SPLASH = 1,
    BANNER = 2,
    INTERSTITIAL = 3,
    NATIVE = 4,
    VIDEO = 5,
    NATIVE_ICON = 6,
    EXIT = 7,
    NATIVE_BANNER = 8,
    NATIVE_SPLASH = 9,
    NATIVE_INTERSTITIAL = 10,
    INTERSTITIAL_VIDEO = 11,
    GAME_CENTER = 12,
};
