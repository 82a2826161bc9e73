#pragma once
// Which cameras draw in a frame, in which order, and what each one draws. Pure scene queries, no
// GL, so the order and the culling can be checked without a window.

#include <vector>

#include "engine/render/Camera.h"

namespace Engine {

class Scene;
class MeshRenderer;

struct CameraPass {
    Camera* camera = nullptr;
    bool toTexture = false;
};

// Every enabled camera of an active object, sorted by depth (lower first); equal depths keep
// scene order (depth-first, roots in order).
std::vector<CameraPass> BuildCameraPasses(const Scene& scene);

// True when `mask` includes `layer`.
inline bool MaskIncludes(uint32_t mask, int layer) {
    return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}

// The mesh renderers a camera with `mask` draws: enabled, on an active object with a mesh, on a
// layer of the mask; in scene order.
std::vector<MeshRenderer*> CollectMeshRenderers(const Scene& scene, uint32_t mask);

}  // namespace Engine
