/*
 * Turns the scene into draw work: the ordered camera passes of a frame, and the mesh renderers one
 * camera's mask lets through. Both lists are rebuilt on each call and hold plain pointers to
 * components, so they are good only while those components exist.
 */
#include "engine/render/CameraPasses.h"

#include <algorithm>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace Engine {

std::vector<CameraPass> BuildCameraPasses(const Scene& scene) {
    std::vector<CameraPass> passes;
    for (Camera* c : scene.FindObjectsOfType<Camera>())
        if (c->Enabled()) passes.push_back({c, c->TargetTexture() != nullptr});
    std::stable_sort(passes.begin(), passes.end(), [](const CameraPass& a, const CameraPass& b) {
        return a.camera->depth < b.camera->depth;
    });
    return passes;
}

std::vector<MeshRenderer*> CollectMeshRenderers(const Scene& scene, uint32_t mask) {
    std::vector<MeshRenderer*> out;
    scene.ForEachObject([&](GameObject* go) {
        if (!MaskIncludes(mask, go->Layer())) return;
        auto* r = go->GetComponent<MeshRenderer>();
        if (!r || !r->Enabled()) return;
        auto* f = go->GetComponent<MeshFilter>();
        if (!f || !f->mesh || f->mesh->Empty()) return;
        out.push_back(r);
    });
    return out;
}

}  // namespace Engine
