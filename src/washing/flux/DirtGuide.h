#pragma once
// The remaining-dirt guide: while it is switched on, every piece still attached to the model is
// drawn a second time as a slightly larger, unlit, pulsing shell in a bright colour, so the last
// pieces of a level stand out wherever they sit. The level layer decides when it is on.
//
// Cost: nothing while off (one branch per frame). While on, one pass over the dirt's chunks on
// the main thread to pick the attached pieces (about 10 us per 10,000 pieces) and one extra
// instanced draw of those pieces; the guide is meant for the last few percent, so that draw is
// small. The positions picked last frame stay readable for the level layer's arrow. Sampling
// picks the positions while off too, without drawing (the level layer's turn hint asks whether
// anything in view is left); it costs the same pass, and only while asked for.
// Main thread only.

#include <cstdint>
#include <span>
#include <vector>

#include "ecs/EntityManager.h"
#include "ecs/Transforms.h"
#include "engine/math/Math.h"

namespace GameLogic::Flux {

class DirtGuide {
public:
    // Pulses per second and the shell's size over the piece's (at the pulse's low and high).
    static constexpr float kPulseHz = 1.6f;
    static constexpr float kScaleLow = 1.25f;
    static constexpr float kScaleHigh = 1.7f;
    // Material colours are linear and written to the screen as sRGB, so these are the linear
    // values of warm yellow (255, 219, 25), sky cyan (25, 200, 255) and hot pink (255, 64, 191)
    // on the screen. Taken as they stand on the screen, they came out pale yellow and a light
    // lilac, close to the pale pink of some skies.
    static constexpr Engine::Color kColorLow{1.0f, 0.708f, 0.0097f, 1.0f};   // warm yellow
    static constexpr Engine::Color kColorHigh{1.0f, 0.0513f, 0.521f, 1.0f};  // hot pink
    // The pulse's low end, by preference: on a yellow model (a duck) the yellow half of the pulse
    // vanishes into the model, so the level picks the first of these that does not look like it.
    static constexpr Engine::Color kColorsLow[] = {kColorLow, {0.0097f, 0.578f, 1.0f, 1.0f}};

    void SetOn(bool on);
    bool On() const { return _on; }
    void SetSampling(bool sampling) {
        _sampling = sampling;
        if (!sampling && !_on) _positions.clear();
    }
    bool Sampling() const { return _sampling; }

    // The colour the pulse starts from and returns to (kColorLow until set).
    void SetColorLow(Engine::Color color) { _low = color; }

    // Picks the attached pieces of `em` and submits their shells, pulsing at `time` seconds.
    // While off it does nothing, or, sampling, only picks the pieces.
    void Step(Ecs::EntityManager& em, float time);

    // World positions of the attached pieces picked by the last step while on or sampling.
    std::span<const Engine::Vec3> Pieces() const { return _positions; }

private:
    bool _on = false;
    bool _sampling = false;
    Engine::Color _low = kColorLow;
    Ecs::EntityQuery _query;
    std::vector<Engine::Vec3> _positions;
    std::vector<Engine::Quat> _rotations;
    Ecs::RenderMesh _look;  // the dirt's mesh and layer, taken from the dirt template
    Engine::MaterialHandle _material = Engine::kNoHandle;
};

}  // namespace GameLogic::Flux
