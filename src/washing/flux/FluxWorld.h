#pragma once
// Building the washing world: its four systems in their one frame order, the single entities the
// scene provides (configuration, point buffer, water hit) and the dirt template.

#include "ecs/Transforms.h"
#include "ecs/World.h"

namespace GameLogic::Flux {

class DirtMoveSystem;
class CleanDirtSystem;
class SetPointBufferSystem;
class SpawnDirtSystem;

namespace FluxWorld {

// Adds the washing systems to `world` in the order they run every frame:
// motion, cleaning, point loading, spawning. Returns false if they were there already.
bool CreateSystems(Ecs::World& world);

// The entities a washing scene brings: one SurfacePointConfig (stage None, no text, no
// template), one Tag_PointBuff entity, and the water hit record with its MouseHitData entity
// (only if the world has no MouseHitData yet; the record lives in the world's blob store).
void CreateSceneEntities(Ecs::World& world);

// An entity template for dirt pieces: Tag_Dirt, DirtMoveData, Position, Rotation, DirtNormal,
// the given look (DirtLook, which stays with the template) and the Prefab mark, so no dirt query
// sees the template itself.
Ecs::Entity CreateDirtTemplate(Ecs::EntityManager& em, const Ecs::RenderMesh& look);
// The look of the dirt template `prefab`: the pieces are drawn with it. False when `prefab` is
// no dirt template.
bool SetDirtLook(Ecs::EntityManager& em, Ecs::Entity prefab, const Ecs::RenderMesh& look);

}  // namespace FluxWorld
}  // namespace GameLogic::Flux
