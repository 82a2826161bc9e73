#pragma once
// Counters kept in the settings store: pass counts of the level tracks, the ad placement's and
// the analytics' win counts, the challenge progress, the coin balance. They only grow, by small
// steps, so two rules keep them sound:
// - A step saturates at the largest int instead of wrapping: signed overflow is undefined, and
//   in practice it turns the count negative for good (no reward window would open again).
// - A stored value outside the counter's range can only be damage (a negative count, a progress
//   past full): it is logged as an error naming the key and reads as 0, rather than being shown
//   and carried on.
// Both are a few instructions; Load is one settings-store lookup (a map read). Main thread, as
// the settings store.

#include <cstdint>
#include <limits>
#include <string_view>

namespace StoredCounter {

inline constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
inline constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// value + step, held at kMax (or kMin for a negative step) instead of wrapping.
constexpr int32_t SaturatingAdd(int32_t value, int32_t step) {
    if (step >= 0) return value > kMax - step ? kMax : value + step;
    return value < kMin - step ? kMin : value + step;
}

// The int stored under `key` (0 when there is none). A value below 0 or above `max` is logged as
// an error and reads as 0; the stored value is left for the next write to replace.
int32_t Load(std::string_view key, int32_t max = kMax);

}  // namespace StoredCounter
