#pragma once
// Whether the player can get at a piece of dirt from where they stand: the line from the eye, or
// from the gun's nozzle, to the piece meets the level model first somewhere else (a backrest in
// front of a seat, a bumper over its own underside). The guide's arrow counts such pieces as out
// of the way. One ray cast against the level model's layer per call; main thread.

#include "engine/math/Math.h"

namespace GuideSight {

// How far from a piece the line to it may meet the model and still count as meeting the piece:
// the eye must see the piece itself; the jet washes what lies within its reach of where it hits.
inline constexpr float kSeenTolerance = 0.1f;
float JetReach();

// Whether the line from `from` to `piece` meets the level model farther than `tolerance` from
// the piece. False when `from` is within `tolerance` of it.
bool ShutOff(Engine::Vec3 from, Engine::Vec3 piece, float tolerance);

}  // namespace GuideSight
