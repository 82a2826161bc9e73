/*
 * Chooses each frame between parking all dirt, moving it only, and moving it while releasing the
 * pieces near the water hit. OnCreate prepares the queries and the event channel; OnUpdate takes
 * the first route that applies. Parking and plain motion are scheduled as jobs chained through
 * Dependency, while a release runs to its end inside the update, because its events are handed to
 * OnDirtClean there.
 */
#include "washing/flux/CleanDirtSystem.h"

#include <utility>

#include "washing/WashingConst.h"
#include "washing/flux/DirtKernels.h"
#include "washing/flux/DirtMoveSystem.h"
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
    // A handed-over motion is this frame's: it is used up here whatever else happens.
    const std::optional<MotionStep> motion = std::exchange(_motion, std::nullopt);
    auto moveAlone = [&] {
        if (motion)
            Dependency = ScheduleDirtMotion(em, _dirt, Dependency, motion->deltaTime, motion->angle,
                                            motion->options);
    };
    if (CleanAll) {
        // Motion and parking write the same positions and states, so the parking job is chained
        // behind the motion through Dependency.
        moveAlone();
        const Engine::Vec3 parking = SpawnDirtSystem::OUT_SIGHT_POS;
        Dependency = Ecs::ScheduleParallel(
            em, _dirt, Dependency,
            [parking](const Ecs::ChunkView& chunk, int) {
                ParkDirt(chunk.Write<Ecs::Position>(), chunk.Write<DirtMoveData>(), chunk.Count(),
                         parking);
            },
            Options);
        // The request is used up by one update. Returning here also ignores a hit of the same
        // frame, so parked pieces raise no events.
        CleanAll = false;
        return;
    }

    Ecs::Entity hitEntity;
    const MouseHitBlobAsset* record =
        _hits.TryGetSingletonEntity(hitEntity)
            ? em.GetComponentData<MouseHitData>(hitEntity).HitAsset.ptr
            : nullptr;
    // A missing hit entity leaves the record null and counts as a frame without a hit; the dirt
    // still has to turn and fall.
    if (!record || !record->hasHit) {
        moveAlone();
        return;
    }

    // The events are delivered before this update returns, so the release runs now, spread over
    // the workers, rather than as a job this thread would wait for at once.
    auto trigger = _fluxEvnt->GetEventTrigger();
    const Engine::Vec3 hit = record->position;
    // Already a squared distance: a piece 0.2 away gives 0.04 < 0.08 and comes loose, one 0.3 away
    // gives 0.09 and stays.
    const float radius = Const::CleanRadius;
    if (motion) {
        const float deltaTime = motion->deltaTime, angle = motion->angle;
        Ecs::RunParallel(
            em, _dirt, Dependency,
            [trigger, hit, radius, deltaTime, angle](const Ecs::ChunkView& chunk, int firstIndex) {
                DirtRandom rng;
                rng.state = kCleanSeed;
                const EventComponent fell{true};
                // Moves the rows before testing them, so the hit is compared with this frame's
                // positions.
                MoveAndReleaseDirt(chunk.Write<Ecs::Position>(), chunk.Write<Ecs::Rotation>(),
                                   chunk.Write<DirtMoveData>(), chunk.Count(), firstIndex,
                                   deltaTime, angle, hit, radius, rng,
                                   [&](int index) { trigger.TriggerEvent(index, fell); });
            },
            Options);
    } else {
        Ecs::RunParallel(
            em, _dirt, Dependency,
            [trigger, hit, radius](const Ecs::ChunkView& chunk, int firstIndex) {
                // One generator per chunk, started at the frame's seed: releases do not depend
                // on how the chunks were spread over the workers.
                DirtRandom rng;
                rng.state = kCleanSeed;
                const EventComponent fell{true};
                // Only attached rows are released, and a release sets them falling, so a later hit
                // cannot report them again. The reported index is firstIndex plus the row: row 5
                // of a chunk starting at 1000 gives 1005.
                ReleaseDirt(chunk.Read<Ecs::Position>(), chunk.Write<Ecs::Rotation>(),
                            chunk.Write<DirtMoveData>(), chunk.Count(), firstIndex, hit, radius,
                            rng, [&](int index) { trigger.TriggerEvent(index, fell); });
            },
            Options);
    }
    // The release has already finished, so the events can be captured without waiting for a job.
    Dependency = {};
    _fluxEvnt->CaptureEvents(Dependency, [this](const EventComponent& e) {
        if (e.fall && OnDirtClean) OnDirtClean.Invoke();
    });
}

}  // namespace GameLogic::Flux
