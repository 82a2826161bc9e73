/*
 * Sets up the fixed parts of the washing world: the systems, the single entities they look up and
 * the entity that dirt is instantiated from. FluxHandler::Initialize creates the scene entities
 * only when CreateSystems returns true, because FindConfig gives null as soon as a second
 * configuration exists.
 */
#include "washing/flux/FluxWorld.h"

#include "washing/flux/CleanDirtSystem.h"
#include "washing/flux/DirtMoveSystem.h"
#include "washing/flux/FluxComponents.h"
#include "washing/flux/SetPointBufferSystem.h"
#include "washing/flux/SpawnDirtSystem.h"

namespace GameLogic::Flux::FluxWorld {

bool CreateSystems(Ecs::World& world) {
    // DirtMoveSystem stands for the whole set: it is added first, so finding it means an earlier
    // call was here.
    if (world.GetExistingSystem<DirtMoveSystem>()) return false;
    // The frame order of the washing world, in one place.
    world.AddSystem<DirtMoveSystem>();
    world.AddSystem<CleanDirtSystem>();
    // Loading comes before spawning, so the spawner can start on a list in the frame that parsed
    // it.
    world.AddSystem<SetPointBufferSystem>();
    world.AddSystem<SpawnDirtSystem>();
    return true;
}

void CreateSceneEntities(Ecs::World& world) {
    Ecs::EntityManager& em = world.GetEntityManager();
    Ecs::Entity config = em.CreateEntity();
    em.AddComponentData(config, SurfacePointConfig{});
    Ecs::Entity buffer = em.CreateEntity();
    em.AddComponent<Tag_PointBuff>(buffer);

    if (em.CreateEntityQuery({Ecs::ReadOnly<MouseHitData>()}).IsEmpty()) {
        MouseHitBlobAsset record;
        record.hasHit = false;
        record.position = {0, 0, 0};
        Ecs::Entity hit = em.CreateEntity();
        em.AddComponentData(hit, MouseHitData{world.Blobs().Create(record)});
    }
}

Ecs::Entity CreateDirtTemplate(Ecs::EntityManager& em, const Ecs::RenderMesh& look) {
    auto archetype = em.CreateArchetype({Ecs::TypeOf<Tag_Dirt>(), Ecs::TypeOf<DirtMoveData>(),
                                         Ecs::TypeOf<Ecs::Position>(), Ecs::TypeOf<Ecs::Rotation>(),
                                         Ecs::TypeOf<DirtNormal>(), Ecs::TypeOf<DirtLook>(),
                                         Ecs::TypeOf<Ecs::Prefab>()});
    Ecs::Entity prefab = em.CreateEntity(archetype);
    // Only the look needs a value: SpawnDirtSystem sets position, rotation, motion data and normal
    // on each piece it instantiates.
    SetDirtLook(em, prefab, look);
    return prefab;
}

bool SetDirtLook(Ecs::EntityManager& em, Ecs::Entity prefab, const Ecs::RenderMesh& look) {
    if (!em.HasComponent<DirtLook>(prefab)) return false;
    em.SetComponentData(prefab, DirtLook{{}, look});
    return true;
}

}  // namespace GameLogic::Flux::FluxWorld
