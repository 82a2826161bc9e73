#include "washing/flux/DirtDrawPass.h"

#include <algorithm>
#include <bit>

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

// The drawn rows of a chunk under `view` as bits (row i is bit i % 64 of word i / 64), with
// their count, the row after the last one and the live rows: the state and the far-side test
// are read once here, and the copy takes the bits.
VisibleRows MarkDrawnDirt(const Ecs::Position* __restrict pos, const Ecs::Rotation* __restrict rot,
                          const DirtMoveData* __restrict move, const DirtNormal* __restrict normal,
                          int count, const DirtView& view, uint64_t* __restrict bits) {
    const bool cull = view.cull && normal;
    const float marginSq = view.margin * view.margin;
    VisibleRows v;
    for (int word = 0; word * 64 < count; ++word) {
        const int end = std::min(count, word * 64 + 64);
        uint64_t w = 0;
        for (int i = word * 64; i < end; ++i) {
            const bool live = IsDirtVisible(move[i].DirtState);
            const bool drawn = cull ? IsDirtDrawn(pos, rot, move, normal, i, view, marginSq) : live;
            w |= uint64_t(drawn) << (i - word * 64);
            v.live += int(live);
        }
        bits[word] = w;
        v.count += std::popcount(w);
        if (w) v.end = word * 64 + 64 - std::countl_zero(w);
    }
    return v;
}

// Copies the rows marked in `bits` among the first `count`, in row order, to `out`; as
// CopyVisibleDirt, without a branch per row, and stopping `count` at the row after the last
// marked one writes exactly the marked records.
void CopyMarkedDirt(const Ecs::Position* __restrict pos, const Ecs::Rotation* __restrict rot,
                    int count, const uint64_t* __restrict bits,
                    Engine::InstanceRecord* __restrict out) {
    int k = 0;
    for (int i = 0; i < count; ++i) {
        out[k].position = pos[i].Value;
        out[k].rotation = rot[i].Value;
        k += int((bits[i / 64] >> (i % 64)) & 1u);
    }
}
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
    size_t words = 0;
    Ecs::Run(em, _dirt, [&](const Ecs::ChunkView& chunk, int) {
        _chunks.push_back({chunk.Read<Ecs::Position>(), chunk.Read<Ecs::Rotation>(),
                           chunk.Read<DirtMoveData>(), chunk.Read<DirtNormal>(), chunk.Count(), 0,
                           0, false, words});
        rows += size_t(chunk.Count());
        words += (size_t(chunk.Count()) + 63) / 64;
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

    // Mark and count, then copy each chunk's marked rows to its own place.
    _drawn.resize(words);
    Ecs::ParallelFor(_chunks.size(), kChunksPerTask, [this, &view](size_t begin, size_t end) {
        for (size_t i = begin; i != end; ++i) {
            ChunkRows& c = _chunks[i];
            const VisibleRows v = MarkDrawnDirt(c.pos, c.rot, c.move, c.normal, c.count, view,
                                                _drawn.data() + c.bits);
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
    Ecs::ParallelFor(_chunks.size(), kChunksPerTask, [this, out](size_t begin, size_t end) {
        for (size_t i = begin; i != end; ++i) {
            const ChunkRows& c = _chunks[i];
            if (c.all)
                CopyAllDirt(c.pos, c.rot, c.count, out + c.first);
            else
                CopyMarkedDirt(c.pos, c.rot, c.count, _drawn.data() + c.bits, out + c.first);
        }
    });
    renderer.CommitInstances(visible);
    return {visible, live};
}

}  // namespace GameLogic::Flux
