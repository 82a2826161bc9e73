#include "washing/flux/DirtMoveSystem.h"

#include "washing/flux/DirtKernels.h"
#include "washing/flux/FluxQueries.h"

namespace GameLogic::Flux {

void DirtMoveSystem::OnCreate() {
    _dirt = DirtWriteQuery(GetEntityManager());
}

void DirtMoveSystem::OnUpdate() {
    Ecs::EntityManager& em = GetEntityManager();
    const SurfacePointConfig* config = FindConfig(em);
    if (!config || config->State != EInstantiateState::Complete) return;

    const float deltaTime = DeltaTime();
    const float angle = deltaTime * Speed;
    Dependency = Ecs::ScheduleParallel(
        em, _dirt, Dependency,
        [deltaTime, angle](const Ecs::ChunkView& chunk, int) {
            MoveDirt(chunk.Write<Ecs::Position>(), chunk.Write<Ecs::Rotation>(),
                     chunk.Write<DirtMoveData>(), chunk.Count(), deltaTime, angle);
        },
        Options);
}

}  // namespace GameLogic::Flux
