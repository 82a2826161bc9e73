#pragma once
// Where on the screen the dirt a player can see lies, for players scripted from outside the game
// (scripts/mouse-session.py) that wash the dirt in view as a player's eye leads the thumb: colour
// alone does not tell dirt in shade from a brown model. Twice a second while a level is played,
// one line: how many pieces are still on the model, how many of them are seen, and the biggest
// patch of seen pieces, in window pixels from the top left. Seen is in front of the camera,
// inside the view and not hidden by the model (round the back, under a bumper).
//
// Costs a pass over the dirt and a few hundred ray casts every half second, so it runs only when
// the program is asked for it. Main thread.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Math.h"

namespace App {

struct DirtPatch {
    int pieces = 0;      // seen pieces within kPatchRadius of the densest spot
    float x = 0, y = 0;  // their middle
};

// The biggest patch of `seen` screen points: the points within kPatchRadius of the middle of
// the kCell-pixel cell that holds most of them.
DirtPatch BiggestPatch(std::span<const Engine::Vec2> seen);

class DirtInView {
public:
    static constexpr float kCell = 40;
    static constexpr float kPatchRadius = 70;
    static constexpr float kEverySeconds = 0.5f;
    // Pieces looked at per report: an even spread of them; the counts printed are scaled up.
    static constexpr size_t kSampleCap = 300;

    // One frame `deltaSeconds` long: prints the report every kEverySeconds while a level is played.
    void Tick(float deltaSeconds);

private:
    float _sinceReport = 0;
    std::vector<Engine::Vec3> _pieces;
    std::vector<Engine::Vec2> _seen;
};

}  // namespace App
