#include "washing/flux/DirtMoveSystem.h"

#include "washing/flux/CleanDirtSystem.h"
#include "washing/flux/DirtKernels.h"
#include "washing/flux/FluxQueries.h"

namespace GameLogic::Flux {

namespace {

// The cleaning system when it is the next system of `world` after `self` and is on: it then
// runs in this same frame, with nothing in between that could touch the dirt.
CleanDirtSystem* CleanerRightAfter(const Ecs::World& world, const Ecs::SystemBase* self) {
    const auto& systems = world.Systems();
    for (size_t i = 0; i + 1 < systems.size(); ++i) {
        if (systems[i].get() != self) continue;
        auto* next = dynamic_cast<CleanDirtSystem*>(systems[i + 1].get());
        return next && next->Enabled ? next : nullptr;
    }
    return nullptr;
}

}  // namespace

Ecs::JobHandle ScheduleDirtMotion(Ecs::EntityManager& em, const Ecs::EntityQuery& dirt,
                                  Ecs::JobHandle dependsOn, float deltaTime, float angle,
                                  Ecs::JobOptions options) {
    // Motion treats every row alike: a large chunk may be shared out in parts, so a world of a
    // few large chunks keeps every worker busy.
    options.splitChunksAbove = options.minRowsPerTask;
    return Ecs::ScheduleParallel(
        em, dirt, dependsOn,
        [deltaTime, angle](const Ecs::ChunkView& chunk, int) {
            MoveDirtFastest(chunk.Write<Ecs::Position>(), chunk.Write<Ecs::Rotation>(),
                            chunk.Write<DirtMoveData>(), chunk.Count(), deltaTime, angle);
        },
        options);
}

void DirtMoveSystem::OnCreate() {
    _dirt = DirtWriteQuery(GetEntityManager());
}

void DirtMoveSystem::OnUpdate() {
    Ecs::EntityManager& em = GetEntityManager();
    const SurfacePointConfig* config = FindConfig(em);
    if (!config || config->State != EInstantiateState::Complete) return;

    const float deltaTime = DeltaTime();
    const float angle = deltaTime * Speed;
    if (CleanDirtSystem* cleaner = CleanerRightAfter(GetWorld(), this)) {
        cleaner->TakeOverMotion({deltaTime, angle, Options});
        return;
    }
    Dependency = ScheduleDirtMotion(em, _dirt, Dependency, deltaTime, angle, Options);
}

}  // namespace GameLogic::Flux
