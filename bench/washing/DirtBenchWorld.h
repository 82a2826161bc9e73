#pragma once
// What the washing benchmarks share: the frame step, the model's turning speed, the jet's hit
// point, the pieces' places (a unit sphere) and a world holding such pieces. Filling a world of n
// pieces costs about what spawning them does (BM_SpawnLevel); do it outside the timed loop.
// No TBB here: jobs-per-piece is built for the browser too, where there is none.

#include <random>
#include <vector>

#include "ecs/ChunkJob.h"
#include "ecs/Transforms.h"
#include "ecs/World.h"
#include "washing/flux/FluxComponents.h"
#include "washing/flux/FluxQueries.h"
#include "washing/flux/FluxWorld.h"

namespace DirtBench {

inline constexpr float kDt = 1.0f / 60.0f;
inline constexpr float kSpeed = 2.0f;
inline const Engine::Vec3 kHit{0, 0, 1};

// n points spread uniformly over the unit sphere; the first points are the same for every n.
inline std::vector<Engine::Vec3> SpherePoints(int n) {
    std::mt19937 gen(1);
    std::normal_distribution<float> d;
    std::vector<Engine::Vec3> pts(static_cast<size_t>(n));
    for (auto& p : pts) p = Engine::Vec3{d(gen), d(gen), d(gen)}.Normalized();
    return pts;
}

// Fills `world` with the washing world's scene entities, loaded (the stage is Complete), the jet
// hitting kHit, and n attached pieces on the unit sphere. Returns the jet's hit record, which a
// benchmark may move between frames.
inline GameLogic::Flux::MouseHitBlobAsset* FillSphereDirt(Ecs::World& world, int n) {
    using namespace GameLogic::Flux;
    FluxWorld::CreateSceneEntities(world);
    Ecs::EntityManager& em = world.GetEntityManager();
    FindConfig(em)->State = EInstantiateState::Complete;
    Ecs::Entity h;
    em.CreateEntityQuery({Ecs::ReadOnly<MouseHitData>()}).TryGetSingletonEntity(h);
    MouseHitBlobAsset* hit = em.GetComponentData<MouseHitData>(h).HitAsset.ptr;
    hit->hasHit = true;
    hit->position = kHit;
    auto arch = em.CreateArchetype({Ecs::TypeOf<Tag_Dirt>(), Ecs::TypeOf<DirtMoveData>(),
                                    Ecs::TypeOf<Ecs::Position>(), Ecs::TypeOf<Ecs::Rotation>()});
    em.CreateEntities(arch, n);
    const auto pts = SpherePoints(n);
    Ecs::Run(em, DirtWriteQuery(em), [&](const Ecs::ChunkView& c, int first) {
        for (int i = 0; i < c.Count(); ++i)
            c.Write<Ecs::Position>()[i].Value = pts[size_t(first + i)];
    });
    return hit;
}

}  // namespace DirtBench
