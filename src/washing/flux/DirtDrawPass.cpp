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

size_t DirtDrawPass::Submit(Ecs::EntityManager& em, uint64_t placements, const DirtView& view) {
    if (_noneVisible && placements == _placements) return 0;
    _placements = placements;
    const Counts counts = Copy(em, view);
    // Pieces on the far side come round as the model turns: only a world without any attached
    // or falling piece stays empty until the next placement.
    _noneVisible = counts.live == 0;
    return counts.drawn;
}

DirtDrawPass::Counts DirtDrawPass::Copy(Ecs::EntityManager& em, const DirtView& view) {
    if (!_dirt.IsValid()) {
        _dirt = em.CreateEntityQuery({Ecs::ReadOnly<Tag_Dirt>(), Ecs::ReadOnly<Ecs::Position>(),
                                      Ecs::ReadOnly<Ecs::Rotation>(), Ecs::ReadOnly<DirtMoveData>(),
                                      Ecs::ReadOnly<DirtNormal>()});
        _configs = ConfigQuery(em);
    }
    Ecs::Entity configEntity;
    if (!_configs.TryGetSingletonEntity(configEntity)) return {};
    const SurfacePointConfig* config = em.GetComponentObject<SurfacePointConfig>(configEntity);
    if (!config || !em.Exists(config->DirtPrefab) || !em.HasComponent<DirtLook>(config->DirtPrefab))
        return {};
    const Ecs::RenderMesh look = em.GetComponentData<DirtLook>(config->DirtPrefab).Look;

    // The chunks' arrays, after the jobs that write them.
    _chunks.clear();
    size_t rows = 0;
    Ecs::Run(em, _dirt, [&](const Ecs::ChunkView& chunk, int) {
        _chunks.push_back({chunk.Read<Ecs::Position>(), chunk.Read<Ecs::Rotation>(),
                           chunk.Read<DirtMoveData>(), chunk.Read<DirtNormal>(), chunk.Count(), 0,
                           0, false});
        rows += size_t(chunk.Count());
    });
    if (rows == 0) return {};

    Engine::Renderer& renderer = Engine::Renderer::Instance();
    // Split only when there are workers to share it: the count pass reads the states twice.
    const bool split =
        rows >= size_t(kParallelRows) && _chunks.size() > 1 && Ecs::JobWorkerCount() > 1;
    if (!split) {
        // One pass: room for every piece, keep the drawn ones.
        Engine::InstanceRecord* out =
            renderer.ReserveInstances(look.Mesh, look.Material, rows, look.Layer, look.Scale);
        if (!out) return {};
        Counts counts;
        for (const ChunkRows& c : _chunks)
            counts.drawn += size_t(
                CopyDrawnDirt(c.pos, c.rot, c.move, c.normal, c.count, view, out + counts.drawn));
        renderer.CommitInstances(counts.drawn);
        // Only whether any piece is live matters (Submit): a drawn one answers it.
        counts.live = counts.drawn;
        if (counts.drawn == 0)
            for (const ChunkRows& c : _chunks)
                counts.live += size_t(CountVisibleDirt(c.move, c.count).count);
        return counts;
    }

    // Count, then copy each chunk to its own place.
    Ecs::ParallelFor(_chunks.size(), kChunksPerTask, [this, &view](size_t begin, size_t end) {
        for (size_t i = begin; i != end; ++i) {
            ChunkRows& c = _chunks[i];
            const VisibleRows v = CountDrawnDirt(c.pos, c.rot, c.move, c.normal, c.count, view);
            c.live = v.live;
            _chunks[i].all = v.count == _chunks[i].count;
            _chunks[i].first = size_t(v.count);
            _chunks[i].count = v.end;  // the copy stops at the last drawn row: no stray record
        }
    });
    size_t visible = 0, live = 0;
    for (ChunkRows& c : _chunks) {
        const size_t n = c.first;
        c.first = visible;
        visible += n;
        live += size_t(c.live);
    }
    if (visible == 0) return {0, live};
    Engine::InstanceRecord* out =
        renderer.ReserveInstances(look.Mesh, look.Material, visible, look.Layer, look.Scale);
    if (!out) return {0, live};
    Ecs::ParallelFor(_chunks.size(), kChunksPerTask, [this, out, &view](size_t begin, size_t end) {
        for (size_t i = begin; i != end; ++i) {
            const ChunkRows& c = _chunks[i];
            if (c.all)
                CopyAllDirt(c.pos, c.rot, c.count, out + c.first);
            else
                CopyDrawnDirt(c.pos, c.rot, c.move, c.normal, c.count, view, out + c.first);
        }
    });
    renderer.CommitInstances(visible);
    return {visible, live};
}

}  // namespace GameLogic::Flux
