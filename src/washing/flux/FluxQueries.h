#pragma once
// The queries the washing systems share.

#include "ecs/EntityManager.h"
#include "ecs/Transforms.h"
#include "washing/flux/FluxComponents.h"

namespace GameLogic::Flux {

// Every dirt piece (the template excluded), with what the motion and cleaning jobs write.
inline Ecs::EntityQuery DirtWriteQuery(Ecs::EntityManager& em) {
    return em.CreateEntityQuery({Ecs::ReadOnly<Tag_Dirt>(), Ecs::ReadWrite<Ecs::Position>(),
                                 Ecs::ReadWrite<Ecs::Rotation>(), Ecs::ReadWrite<DirtMoveData>()});
}

// Every dirt piece with all that a spawn sets, its normal included.
inline Ecs::EntityQuery DirtSpawnQuery(Ecs::EntityManager& em) {
    return em.CreateEntityQuery({Ecs::ReadOnly<Tag_Dirt>(), Ecs::ReadWrite<Ecs::Position>(),
                                 Ecs::ReadWrite<Ecs::Rotation>(), Ecs::ReadWrite<DirtMoveData>(),
                                 Ecs::ReadWrite<DirtNormal>()});
}

inline Ecs::EntityQuery ConfigQuery(Ecs::EntityManager& em) {
    return em.CreateEntityQuery({Ecs::ReadWrite<SurfacePointConfig>()});
}

// The world's one SurfacePointConfig, or null when there is none (or several).
inline SurfacePointConfig* FindConfig(Ecs::EntityManager& em) {
    Ecs::Entity e;
    if (!ConfigQuery(em).TryGetSingletonEntity(e)) return nullptr;
    return em.GetComponentObject<SurfacePointConfig>(e);
}

}  // namespace GameLogic::Flux
