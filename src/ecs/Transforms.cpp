/*
 * Sorts the drawn entities' positions and rotations into one batch per distinct RenderMesh value,
 * then hands each filled batch to the renderer. The batches outlive the call, so their arrays are
 * emptied first and refilled from the chunks.
 */
#include "ecs/Transforms.h"

#include "ecs/ChunkJob.h"
#include "engine/render/Renderer.h"

namespace Ecs {

int RenderMeshPass::Submit(EntityManager& em) {
    if (!_query.IsValid())
        _query = em.CreateEntityQuery(EntityQueryDesc{
            {ReadOnly<RenderMesh>(), ReadOnly<Position>(), ReadOnly<Rotation>()}, _exclude, false});
    for (Batch& b : _batches) {
        b.positions.clear();
        b.rotations.clear();
    }
    Run(em, _query, [&](const ChunkView& chunk, int) {
        const RenderMesh* meshes = chunk.Read<RenderMesh>();
        const Position* pos = chunk.Read<Position>();
        const Rotation* rot = chunk.Read<Rotation>();
        Batch* batch = nullptr;
        for (int i = 0; i < chunk.Count(); ++i) {
            // The last batch is reused while rows keep the same RenderMesh; the linear search runs
            // only when the value changes or a chunk begins.
            if (!batch || !(batch->mesh == meshes[i])) {
                batch = nullptr;
                for (Batch& b : _batches)
                    if (b.mesh == meshes[i]) batch = &b;
                if (!batch) {
                    // Growing _batches can move its elements, so the pointer is taken from the
                    // vector afterwards.
                    _batches.push_back(Batch{meshes[i], {}, {}});
                    batch = &_batches.back();
                }
            }
            batch->positions.push_back(pos[i].Value);
            batch->rotations.push_back(rot[i].Value);
        }
    });
    int submitted = 0;
    Engine::Renderer& renderer = Engine::Renderer::Instance();
    for (Batch& b : _batches) {
        // A batch left without entities this frame stays in the list but is skipped.
        if (b.positions.empty()) continue;
        renderer.SubmitInstances(b.mesh.Mesh, b.mesh.Material, b.positions.data(),
                                 b.rotations.data(), b.positions.size(), b.mesh.Layer,
                                 b.mesh.Scale);
        ++submitted;
    }
    return submitted;
}

}  // namespace Ecs
