#pragma once
// Jobs over a query's chunks.
//
//   JobHandle h = Ecs::ScheduleParallel(em, query, dependsOn,
//       [=](const Ecs::ChunkView& chunk, int firstIndex) {
//           Position* __restrict p = chunk.Write<Position>();
//           for (int i = 0; i < chunk.Count(); ++i) { ... }  // entity index firstIndex + i
//       });
//
// The job waits for `dependsOn` and for earlier jobs on the query's components (a writer waits
// for earlier readers and writers, a reader for earlier writers), and is recorded as the latest
// job on them. The body gets whole chunks (or runs of rows of them, see splitChunksAbove), so it
// can stream the arrays with restrict pointers; `firstIndex` is the view's first entity's index
// within the query (listing order).
//
// Small worlds must not pay for fork and join: work is cut into tasks of at least
// `minRowsPerTask` rows, and a job below `inlineBelowRows` runs at once on the calling thread
// when nothing is in its way. Either way the body sees each chunk exactly once.
//
// An invalid query, or one of another entity manager, runs nothing (logged): ScheduleParallel
// then returns `dependsOn`.

#include <algorithm>
#include <vector>

#include "ecs/EntityManager.h"
#include "ecs/JobBackend.h"

namespace Ecs {

struct JobOptions {
    // Rows per task once a job is split: enough that a task outweighs its scheduling cost (the
    // washing jobs take 1-3 ns per row, a task some microseconds to hand out and join).
    int minRowsPerTask = 8 * 1024;
    // Jobs over fewer rows run at once on the calling thread when nothing is in their way: a
    // fork and join over all workers costs more than it saves below this size.
    int inlineBelowRows = 16 * 1024;
    // Chunks of more rows than this are handed to the tasks in parts of about this many (0:
    // whole chunks). Large chunks hold some 14,000 rows, so a job over a few of them would
    // leave workers idle. Only for bodies that treat every row alike and keep nothing per
    // chunk: such a body sees a chunk as several views, each with its own first index.
    int splitChunksAbove = 0;
};

namespace Detail {
struct ChunkSpan {
    Chunk* chunk;
    int firstIndex;
    uint32_t firstRow;
    uint32_t rows;
};

// f(chunk, firstIndex) for every chunk holding a match, in listing order; returns the rows.
template <class F>
int ForEachChunkSpan(EntityManager& em, const EntityQuery& q, F&& f) {
    em.UpdateMatches(*q.Data());
    int first = 0;
    for (Archetype* a : q.Data()->matched)
        for (Chunk* c : a->chunks) {
            if (!c->count) continue;
            f(c, first);
            first += int(c->count);
        }
    return first;
}

inline int CountRows(EntityManager& em, const EntityQuery& q) {
    em.UpdateMatches(*q.Data());
    size_t rows = 0;
    for (const Archetype* a : q.Data()->matched) rows += a->entityCount;
    return int(rows);
}
}  // namespace Detail

namespace Detail {
// The spans a parallel job over the query hands out, and the work that runs them on all
// workers (see ScheduleParallel).
template <class Fn>
auto ParallelWork(EntityManager& em, const EntityQuery& query, int rows, Fn fn,
                  const JobOptions& options) {
    const QueryData* qd = query.Data();
    std::vector<ChunkSpan> spans;
    const uint32_t split = uint32_t(std::max(options.splitChunksAbove, 0));
    ForEachChunkSpan(em, query, [&](Chunk* c, int first) {
        const uint32_t parts = split > 0 ? (c->count + split - 1) / split : 1;
        for (uint32_t p = 0; p < parts; ++p) {
            const uint32_t begin = c->count * p / parts, end = c->count * (p + 1) / parts;
            spans.push_back({c, first + int(begin), begin, end - begin});
        }
    });
    // Chunks come in two sizes: the grain follows the rows a span holds on average.
    size_t rowsPerSpan = std::max<size_t>(1, size_t(rows) / spans.size());
    size_t grain = std::max<size_t>(1, size_t(std::max(options.minRowsPerTask, 1)) / rowsPerSpan);
    return [spans = std::move(spans), fn = std::move(fn), qd, grain]() {
        ParallelFor(spans.size(), grain, [&](size_t begin, size_t end) {
            JobBodyScope body;
            for (size_t i = begin; i != end; ++i)
                fn(ChunkView(spans[i].chunk, qd, spans[i].firstRow, spans[i].rows),
                   spans[i].firstIndex);
        });
    };
}
}  // namespace Detail

template <class Fn>
JobHandle ScheduleParallel(EntityManager& em, const EntityQuery& query, JobHandle dependsOn, Fn fn,
                           JobOptions options = {}) {
    if (!em.CheckQuery(query, "ScheduleParallel")) return dependsOn;
    const Detail::QueryData* qd = query.Data();
    JobHandle deps[2] = {dependsOn, em.GetDependency(*qd)};
    JobHandle dep = JobHandle::CombineDependencies(std::span<const JobHandle>(deps, 2));
    const int rows = Detail::CountRows(em, query);
    if (rows == 0) return dep;
    // Inline: straight over the chunk lists, nothing collected (and nothing allocated).
    if (rows <= options.inlineBelowRows && dep.IsCompleted()) {
        Detail::JobBodyScope body;
        Detail::ForEachChunkSpan(em, query,
                                 [&](Chunk* c, int first) { fn(ChunkView(c, qd), first); });
        return {};
    }
    auto work = Detail::ParallelWork(em, query, rows, std::move(fn), options);
    JobHandle job = em.Jobs().Schedule(std::move(work), std::span<const JobHandle>(&dep, 1));
    em.AddDependency(*qd, job);
    return job;
}

// ScheduleParallel for a job the caller would wait for at once (the main thread needs its
// results in the same update): waits for `dependsOn` and the jobs on the query's components, then
// runs the body over the chunks spread over the workers, the calling thread among them, and
// returns when every chunk has run. The same tasks as a scheduled job without the job around
// them: no hand-off to a worker and no wake-up of the caller, about 1 us a frame at 100,000 rows
// on 3 workers (bench_jobs). Small worlds run inline as with ScheduleParallel. Main thread.
template <class Fn>
void RunParallel(EntityManager& em, const EntityQuery& query, JobHandle dependsOn, Fn fn,
                 JobOptions options = {}) {
    if (!em.CheckQuery(query, "RunParallel")) return;
    dependsOn.Complete();
    em.CompleteFor(*query.Data());
    const int rows = Detail::CountRows(em, query);
    if (rows == 0) return;
    if (rows <= options.inlineBelowRows) {
        Detail::JobBodyScope body;
        Detail::ForEachChunkSpan(
            em, query, [&](Chunk* c, int first) { fn(ChunkView(c, query.Data()), first); });
        return;
    }
    Detail::ParallelWork(em, query, rows, std::move(fn), options)();
}

// Runs the body over the query's chunks on the calling (main) thread, now, after the jobs on
// the query's components have completed.
template <class Fn>
void Run(EntityManager& em, const EntityQuery& query, Fn&& fn) {
    if (!em.CheckQuery(query, "Run")) return;
    em.CompleteFor(*query.Data());
    Detail::IterationScope iterating(em);
    Detail::ForEachChunkSpan(em, query,
                             [&](Chunk* c, int first) { fn(ChunkView(c, query.Data()), first); });
}

}  // namespace Ecs
