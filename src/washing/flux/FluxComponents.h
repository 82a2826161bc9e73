#pragma once
// The washing world's data: the components of a dirt piece, the three single entities (the
// world's point-list configuration, the point buffer, the water hit) and the state enums that
// drive the simulation.

#include <cstdint>
#include <optional>
#include <string>

#include "ecs/BlobAssetStore.h"
#include "ecs/ComponentType.h"
#include "ecs/Entity.h"
#include "ecs/Transforms.h"
#include "engine/math/Math.h"

namespace GameLogic::Flux {

enum class EDirtState : int32_t {
    Attach = 0,        // stuck on the model, turns with it; the only state a hit releases
    Fall = 1,          // released, moves under gravity
    FallComplete = 2,  // fell below height -5; stays until reused
    OutOfSight = 3,    // parked at the out-of-sight position; waits to be reused
};

enum class EInstantiateState : int32_t {
    None = 0,
    ReadConfig = 1,           // the list text is to be parsed into the point buffer
    SetInstantiateValue = 2,  // the buffer holds the list; spawning is to start
    InstantiateCube = 3,      // spawning under way, in batches
    Complete = 4,             // every point has its piece; the count was reported
};

enum class EFluxState : int32_t { Load = 0, Play = 1, Over = 2 };

// Marks a dirt piece. Held by reference: every piece gets its own (empty) instance.
struct Tag_Dirt : Ecs::ManagedComponent {};

struct DirtMoveData {
    EDirtState DirtState = EDirtState::Attach;
    Engine::Vec3 Velocity;  // world units per second, while falling
};
static_assert(sizeof(DirtMoveData) == 16);

// Which way the model's surface faces under a piece: the unit normal at its point, in the
// model's frame at rest, as signed bytes (127 stands for 1). All zero when the list came without
// normals: such a piece is never taken for one on the far side. Four bytes: the precision of a
// byte is far finer than the margin the draw pass allows (DirtView), and a piece's row keeps
// the size it had before it had a normal (the look went to the template, DirtLook).
struct DirtNormal {
    int8_t x = 0, y = 0, z = 0;
    int8_t unused = 0;
};
static_assert(sizeof(DirtNormal) == 4);

// The look of every dirt piece (mesh, material, layer, scale), on the dirt template alone: the
// pieces made from it go without (Ecs::TemplateComponent), since they all share it and are drawn
// as one batch with it (DirtDrawPass). A piece's row is the smaller by its 16 bytes.
struct DirtLook : Ecs::TemplateComponent {
    Ecs::RenderMesh Look;
};

// The point list in use, its loading stage and the template dirt pieces are made from.
struct SurfacePointConfig : Ecs::ManagedComponent {
    std::optional<std::string> ConfigTxt;  // none: the list resource was missing (or parsed)
    // The surface normals of the list's points, one "x,y,z;" entry per point in the list's own
    // format, from the file the content build writes beside the list; none when there is none
    // (the pieces are then all drawn). Dropped with ConfigTxt once parsed.
    std::optional<std::string> NormalsTxt;
    // The point buffer holds this list, parsed: its text has been dropped, and loading the same
    // list again takes the points from the buffer. Cleared whenever a new text is put in.
    bool ListParsed = false;
    EInstantiateState State = EInstantiateState::None;
    Ecs::Entity DirtPrefab;
};

// Marks the entity that holds the point buffer.
struct Tag_PointBuff {};

// One point of the current list; element i is point i.
struct PointBufferElement : Ecs::BufferElement {
    Engine::Vec3 Value;
};

// The surface normal of point i of the current list, packed, on the same entity; empty when the
// list came without normals.
struct PointNormalElement : Ecs::BufferElement {
    DirtNormal Value;
};

// The current water hit, written in place by the controller on the main thread.
struct MouseHitBlobAsset {
    bool hasHit = false;
    Engine::Vec3 position;
};

struct MouseHitData {
    Ecs::BlobAssetReference<MouseHitBlobAsset> HitAsset;
};

}  // namespace GameLogic::Flux
