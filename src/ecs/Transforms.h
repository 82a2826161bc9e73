#pragma once
// The components every drawn entity carries, and the pass that hands them to the renderer.
//
// Position and Rotation are world-space and layout-compatible with Engine::Vec3 and
// Engine::Quat, so a chunk's arrays go to the renderer without conversion. Every entity that
// also has a RenderMesh is drawn; entities sharing a RenderMesh value are drawn in one
// instanced draw.

#include <cstdint>
#include <vector>

#include "ecs/EntityManager.h"
#include "engine/math/Math.h"
#include "engine/render/RenderTypes.h"

namespace Ecs {

struct Position {
    Engine::Vec3 Value;
};
struct Rotation {
    Engine::Quat Value;
};
static_assert(sizeof(Position) == sizeof(Engine::Vec3) && sizeof(Rotation) == sizeof(Engine::Quat));

struct RenderMesh {
    Engine::MeshHandle Mesh = Engine::kNoHandle;
    Engine::MaterialHandle Material = Engine::kNoHandle;
    int32_t Layer = 0;
    float Scale = 1.0f;
    bool operator==(const RenderMesh&) const = default;
};

// Collects the drawn entities each frame and submits one batch per distinct RenderMesh.
// Keeps its staging arrays between frames, so a steady world allocates nothing.
class RenderMeshPass {
public:
    // Entities with any of `exclude` are left to a pass of their own (the washing world draws
    // its dirt itself).
    explicit RenderMeshPass(std::vector<ComponentTypeId> exclude = {})
        : _exclude(std::move(exclude)) {}

    // Submits this frame's batches to Engine::Renderer; returns how many batches it submitted.
    int Submit(EntityManager& em);

private:
    struct Batch {
        RenderMesh mesh;
        std::vector<Engine::Vec3> positions;
        std::vector<Engine::Quat> rotations;
    };
    std::vector<Batch> _batches;
    std::vector<ComponentTypeId> _exclude;
    EntityQuery _query;
};

}  // namespace Ecs
