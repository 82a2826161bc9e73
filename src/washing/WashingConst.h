#pragma once
// The washing rule every part of the game and its content tools share: how near a jet hit a
// piece of dirt must lie to come loose. The cleaning system applies it each frame; the guide's
// sight test, the point tool's reach filter and the content build's check (playcheck) derive
// their reach from it, so a changed radius re-casts and re-checks every level's point list.
// `Const` is a namespace so every subsystem can add its own constants to it.

#include <cmath>

namespace Const {

// Squared distance below which a jet hit releases a piece (compared with the squared distance as
// it is, not squared again): 0.08 is a reach of about 0.283 model units.
inline constexpr float CleanRadius = 0.08f;

// The jet's reach as a distance: the square root of CleanRadius.
inline float CleanReach() {
    return std::sqrt(CleanRadius);
}

}  // namespace Const
