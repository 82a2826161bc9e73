/*
 * Gathers the attached dirt pieces and, while the guide is on, submits them as one instanced batch
 * whose colour and size follow a cosine of the time. Step does the work and rebuilds both lists
 * from the chunks on each active call; the lists hold copies, so they stay readable between steps.
 * The query and the material are created at first use and then kept.
 */
#include "washing/flux/DirtGuide.h"

#include <cmath>

#include "ecs/ChunkJob.h"
#include "engine/render/Renderer.h"
#include "washing/flux/FluxComponents.h"
#include "washing/flux/FluxQueries.h"

namespace GameLogic::Flux {

// Switching off empties the lists even while sampling; the next sampling Step fills them again.
void DirtGuide::SetOn(bool on) {
    _on = on;
    if (on) return;
    _positions.clear();
    _rotations.clear();
}

void DirtGuide::Step(Ecs::EntityManager& em, float time) {
    if (!_on && !_sampling) return;
    if (!_query.IsValid())
        _query =
            em.CreateEntityQuery({Ecs::ReadOnly<Tag_Dirt>(), Ecs::ReadOnly<Ecs::Position>(),
                                  Ecs::ReadOnly<Ecs::Rotation>(), Ecs::ReadOnly<DirtMoveData>()});
    _positions.clear();
    _rotations.clear();
    // The pieces' look is their template's.
    const SurfacePointConfig* config = FindConfig(em);
    // Without a usable template the pieces are still gathered for Pieces(); only the draw is
    // skipped.
    const bool haveLook =
        config && em.Exists(config->DirtPrefab) && em.HasComponent<DirtLook>(config->DirtPrefab);
    if (haveLook) _look = em.GetComponentData<DirtLook>(config->DirtPrefab).Look;
    Ecs::Run(em, _query, [&](const Ecs::ChunkView& chunk, int) {
        const Ecs::Position* pos = chunk.Read<Ecs::Position>();
        const Ecs::Rotation* rot = chunk.Read<Ecs::Rotation>();
        const DirtMoveData* move = chunk.Read<DirtMoveData>();
        if (!pos || !rot || !move) return;
        for (int i = 0; i < chunk.Count(); ++i) {
            if (move[i].DirtState != EDirtState::Attach) continue;
            // Both lists grow together, so equal indices belong to the same piece.
            _positions.push_back(pos[i].Value);
            _rotations.push_back(rot[i].Value);
        }
    });
    if (!_on || _positions.empty() || !haveLook) return;

    // 0..1..0 once per pulse, eased so the shell lingers at both ends.
    const float wave = 0.5f - 0.5f * std::cos(time * kPulseHz * 2.0f * Engine::kPi);
    // At time 0 the wave is 0 and gives _low; at 0.3125 s, half of the 0.625 s period, it is 1 and
    // gives kColorHigh.
    const Engine::Color color{_low.r + (kColorHigh.r - _low.r) * wave,
                              _low.g + (kColorHigh.g - _low.g) * wave,
                              _low.b + (kColorHigh.b - _low.b) * wave, 1.0f};
    Engine::Material material;
    material.color = color;
    material.vertexColors = false;
    material.lit = false;
    material.sizeVariety = true;  // each shell as large as the piece it wraps
    Engine::Renderer& renderer = Engine::Renderer::Instance();
    // One material is reused and rewritten each drawn frame, since its colour changes with the
    // pulse.
    if (_material == Engine::kNoHandle)
        _material = renderer.CreateMaterial(material);
    else
        renderer.SetMaterial(_material, material);
    const float scale = _look.Scale * (kScaleLow + (kScaleHigh - kScaleLow) * wave);
    renderer.SubmitInstances(_look.Mesh, _material, _positions.data(), _rotations.data(),
                             _positions.size(), _look.Layer, scale);
}

}  // namespace GameLogic::Flux
