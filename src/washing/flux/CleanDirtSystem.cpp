#include "washing/flux/CleanDirtSystem.h"

#include "washing/flux/DirtKernels.h"
#include "washing/flux/FluxQueries.h"
#include "washing/flux/SpawnDirtSystem.h"

namespace GameLogic::Flux {

void CleanDirtSystem::OnCreate() {
    Ecs::EntityManager& em = GetEntityManager();
    _dirt = DirtWriteQuery(em);
    _hits = em.CreateEntityQuery({Ecs::ReadOnly<MouseHitData>()});
    _fluxEvnt = std::make_unique<FluxEvents_SameFrame<EventComponent>>(GetWorld(), nullptr);
}

void CleanDirtSystem::OnUpdate() {
    Ecs::EntityManager& em = GetEntityManager();
    if (CleanAll) {
        const Engine::Vec3 parking = SpawnDirtSystem::OUT_SIGHT_POS;
        Dependency = Ecs::ScheduleParallel(
            em, _dirt, Dependency,
            [parking](const Ecs::ChunkView& chunk, int) {
                ParkDirt(chunk.Write<Ecs::Position>(), chunk.Write<DirtMoveData>(), chunk.Count(),
                         parking);
            },
            Options);
        CleanAll = false;
        return;
    }

    Ecs::Entity hitEntity;
    if (!_hits.TryGetSingletonEntity(hitEntity)) return;
    const MouseHitBlobAsset* record = em.GetComponentData<MouseHitData>(hitEntity).HitAsset.ptr;
    if (!record || !record->hasHit) return;

    auto trigger = _fluxEvnt->GetEventTrigger();
    const Engine::Vec3 hit = record->position;
    const float radius = CleanRadius;
    Dependency = Ecs::ScheduleParallel(
        em, _dirt, Dependency,
        [trigger, hit, radius](const Ecs::ChunkView& chunk, int firstIndex) {
            // One generator per chunk, started at the frame's seed: releases do not depend on
            // how the chunks were spread over the workers.
            DirtRandom rng;
            rng.state = kCleanSeed;
            const EventComponent fell{true};
            ReleaseDirt(chunk.Read<Ecs::Position>(), chunk.Write<Ecs::Rotation>(),
                        chunk.Write<DirtMoveData>(), chunk.Count(), firstIndex, hit, radius, rng,
                        [&](int index) { trigger.TriggerEvent(index, fell); });
        },
        Options);
    _fluxEvnt->CaptureEvents(Dependency, [this](const EventComponent& e) {
        if (e.fall && OnDirtClean) OnDirtClean.Invoke();
    });
}

}  // namespace GameLogic::Flux
