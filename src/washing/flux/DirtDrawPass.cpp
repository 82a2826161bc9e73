#include "washing/flux/DirtDrawPass.h"

#include "ecs/ChunkJob.h"
#include "ecs/JobBackend.h"
#include "engine/render/Renderer.h"
#include "washing/flux/DirtKernels.h"
#include "washing/flux/FluxQueries.h"

namespace GameLogic::Flux {

namespace {
// Chunks per task when split. A large world's chunks hold some 14,000 pieces (tens of
// microseconds of copying, well above a task's cost); its first few hold about 1,700.
constexpr size_t kChunksPerTask = 2;
}  // namespace

size_t DirtDrawPass::Submit(Ecs::EntityManager& em, uint64_t placements) {
    if (_noneVisible && placements == _placements) return 0;
    _placements = placements;
    const size_t drawn = Copy(em);
    _noneVisible = drawn == 0;
    return drawn;
}

size_t DirtDrawPass::Copy(Ecs::EntityManager& em) {
    if (!_dirt.IsValid()) {
        _dirt =
            em.CreateEntityQuery({Ecs::ReadOnly<Tag_Dirt>(), Ecs::ReadOnly<Ecs::Position>(),
                                  Ecs::ReadOnly<Ecs::Rotation>(), Ecs::ReadOnly<DirtMoveData>()});
        _configs = ConfigQuery(em);
    }
    Ecs::Entity configEntity;
    if (!_configs.TryGetSingletonEntity(configEntity)) return 0;
    const SurfacePointConfig* config = em.GetComponentObject<SurfacePointConfig>(configEntity);
    if (!config || !em.Exists(config->DirtPrefab) ||
        !em.HasComponent<Ecs::RenderMesh>(config->DirtPrefab))
        return 0;
    const Ecs::RenderMesh look = em.GetComponentData<Ecs::RenderMesh>(config->DirtPrefab);

    // The chunks' arrays, after the jobs that write them.
    _chunks.clear();
    size_t rows = 0;
    Ecs::Run(em, _dirt, [&](const Ecs::ChunkView& chunk, int) {
        _chunks.push_back({chunk.Read<Ecs::Position>(), chunk.Read<Ecs::Rotation>(),
                           chunk.Read<DirtMoveData>(), chunk.Count(), 0, false});
        rows += size_t(chunk.Count());
    });
    if (rows == 0) return 0;

    Engine::Renderer& renderer = Engine::Renderer::Instance();
    // Split only when there are workers to share it: the count pass reads the states twice.
    const bool split =
        rows >= size_t(kParallelRows) && _chunks.size() > 1 && Ecs::JobWorkerCount() > 1;
    if (!split) {
        // One pass: room for every piece, keep the drawn ones.
        Engine::InstanceRecord* out =
            renderer.ReserveInstances(look.Mesh, look.Material, rows, look.Layer, look.Scale);
        if (!out) return 0;
        size_t written = 0;
        for (const ChunkRows& c : _chunks)
            written += size_t(CopyVisibleDirt(c.pos, c.rot, c.move, c.count, out + written));
        renderer.CommitInstances(written);
        return written;
    }

    // Count, then copy each chunk to its own place.
    Ecs::ParallelFor(_chunks.size(), kChunksPerTask, [this](size_t begin, size_t end) {
        for (size_t i = begin; i != end; ++i) {
            const VisibleRows v = CountVisibleDirt(_chunks[i].move, _chunks[i].count);
            _chunks[i].all = v.count == _chunks[i].count;
            _chunks[i].first = size_t(v.count);
            _chunks[i].count = v.end;  // the copy stops at the last drawn row: no stray record
        }
    });
    size_t visible = 0;
    for (ChunkRows& c : _chunks) {
        const size_t n = c.first;
        c.first = visible;
        visible += n;
    }
    if (visible == 0) return 0;
    Engine::InstanceRecord* out =
        renderer.ReserveInstances(look.Mesh, look.Material, visible, look.Layer, look.Scale);
    if (!out) return 0;
    Ecs::ParallelFor(_chunks.size(), kChunksPerTask, [this, out](size_t begin, size_t end) {
        for (size_t i = begin; i != end; ++i) {
            const ChunkRows& c = _chunks[i];
            if (c.all)
                CopyAllDirt(c.pos, c.rot, c.count, out + c.first);
            else
                CopyVisibleDirt(c.pos, c.rot, c.move, c.count, out + c.first);
        }
    });
    renderer.CommitInstances(visible);
    return visible;
}

}  // namespace GameLogic::Flux
