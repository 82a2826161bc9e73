#pragma once
// How much faster the model turns than the gun's sideways offset alone says. Held at a side, the
// turn speeds up from the offset's own speed to kMax times it over kRampSeconds, so a player who
// wants the far side gets there without holding on for long; let go (or brought back from the
// side), it eases back to the offset's speed over kEaseSeconds. As soon as a glowing last piece is
// in view the boost is gone at once: the player is not carried past what they are looking for.
//
// Plain numbers, one Step per frame from the water gun; no cost to speak of. Main thread.

#include <algorithm>

struct TurnBoost {
    static constexpr float kMax = 2.0f;
    static constexpr float kRampSeconds = 1.0f;
    static constexpr float kEaseSeconds = 0.4f;
    // Share of the largest offset from which the gun counts as held at a side.
    static constexpr float kSideShare = 0.5f;

    float factor = 1.0f;

    // One frame of `deltaSeconds`; returns the factor to multiply the offset's speed by.
    float Step(bool heldAtSide, bool glowInView, float deltaSeconds) {
        const float dt = std::max(deltaSeconds, 0.0f);
        if (glowInView)
            factor = 1.0f;
        else if (heldAtSide)
            factor = std::min(kMax, factor + dt * (kMax - 1.0f) / kRampSeconds);
        else
            factor = std::max(1.0f, factor - dt * (kMax - 1.0f) / kEaseSeconds);
        return factor;
    }
    void Reset() { factor = 1.0f; }
};
