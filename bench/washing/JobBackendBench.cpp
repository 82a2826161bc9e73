// What the job scheduler costs, built once per scheduler (bench_jobs with the build's own,
// bench_jobs_pool / bench_jobs_tbb with the other): handing out one job and joining it; a
// parallel loop's cost per range; and the washing world's motion and release jobs against a
// plain oneTBB parallel_for running the same kernels over the same chunk rows in the same run
// (the scheduler's overhead per frame is the difference). Compare the programs' figures side by
// side; the plain loop is the yardstick both share.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <random>
#include <vector>

#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/info.h>
#include <tbb/parallel_for.h>

#include "DirtBenchWorld.h"
#include "ecs/ChunkJob.h"
#include "ecs/JobBackend.h"
#include "ecs/Transforms.h"
#include "washing/WashingConst.h"
#include "washing/flux/CleanDirtSystem.h"
#include "washing/flux/DirtKernels.h"
#include "washing/flux/DirtMoveSystem.h"
#include "washing/flux/FluxQueries.h"
#include "washing/flux/FluxWorld.h"

using namespace GameLogic::Flux;
using namespace DirtBench;

namespace {

int AllWorkers() {
    return tbb::info::default_concurrency();
}

// The job scheduler and the plain loops limited to the same number of workers while it lives.
struct Workers {
    tbb::global_control plain;
    int before;
    explicit Workers(int n)
        : plain(tbb::global_control::max_allowed_parallelism, size_t(n)),
          before(Ecs::JobWorkerCount()) {
        Ecs::SetJobWorkerCount(n);
    }
    ~Workers() { Ecs::SetJobWorkerCount(before); }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;
};

void Label(benchmark::State& state) {
    state.SetLabel(Ecs::JobBackendName());
}

void PerPiece(benchmark::State& state, int n) {
    state.counters["per_piece"] = benchmark::Counter(
        double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// n attached pieces on a unit sphere and one washing system.
template <class S>
struct DirtWorld {
    Ecs::World world;
    S* system = nullptr;

    explicit DirtWorld(int n) {
        FillSphereDirt(world, n);
        system = &world.AddSystem<S>();
    }

    // The world's dirt rows in parts of at most `rows`, as the jobs cut them.
    struct Part {
        Ecs::Position* pos;
        Ecs::Rotation* rot;
        DirtMoveData* move;
        int count, first;
    };
    std::vector<Part> Parts(int rows) {
        std::vector<Part> parts;
        Ecs::EntityManager& em = world.GetEntityManager();
        Ecs::Run(em, DirtWriteQuery(em), [&](const Ecs::ChunkView& c, int first) {
            for (int b = 0; b < c.Count(); b += rows)
                parts.push_back({c.Write<Ecs::Position>() + b, c.Write<Ecs::Rotation>() + b,
                                 c.Write<DirtMoveData>() + b, std::min(rows, c.Count() - b),
                                 first + b});
        });
        return parts;
    }
};

// ---------------------------------------------------------------- the scheduler alone

void BM_JobHandOff(benchmark::State& state) {
    Workers limit(int(state.range(0)));
    Ecs::JobScheduler scheduler;
    std::atomic<int> ran{0};
    for (auto _ : state) {
        Ecs::JobHandle h = scheduler.Schedule([&] { ran.fetch_add(1); }, {});
        h.Complete();
    }
    Label(state);
}
BENCHMARK(BM_JobHandOff)->Arg(1)->Arg(4)->Arg(AllWorkers())->UseRealTime();

void BM_ParallelForRanges(benchmark::State& state) {
    const size_t ranges = size_t(state.range(0));
    Workers limit(int(state.range(1)));
    std::vector<float> data(ranges, 1.0f);
    for (auto _ : state) {
        Ecs::ParallelFor(ranges, 1, [&](size_t b, size_t e) {
            for (size_t i = b; i < e; ++i) data[i] = std::sqrt(data[i] + 1.0f);
        });
        benchmark::ClobberMemory();
    }
    state.counters["per_range"] =
        benchmark::Counter(double(ranges), benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
    Label(state);
}
BENCHMARK(BM_ParallelForRanges)
    ->ArgsProduct({{16, 256}, {1, 4, AllWorkers()}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// ---------------------------------------------------------------- washing jobs against plain loops

void BM_MotionJob(benchmark::State& state) {
    const int n = int(state.range(0));
    Workers limit(int(state.range(1)));
    DirtWorld<DirtMoveSystem> w(n);
    w.system->Speed = kSpeed;
    for (auto _ : state) {
        w.world.Update(kDt);
        w.world.CompleteAllJobs();
    }
    PerPiece(state, n);
    Label(state);
}

// The motion kernel the job runs (the widest the machine has) over the same rows, cut as the
// job cuts them, in a plain parallel_for.
void BM_MotionPlainTbb(benchmark::State& state) {
    const int n = int(state.range(0));
    Workers limit(int(state.range(1)));
    DirtWorld<DirtMoveSystem> w(n);
    const auto parts = w.Parts(Ecs::JobOptions{}.minRowsPerTask);
    const float angle = kDt * kSpeed;
    for (auto _ : state) {
        tbb::parallel_for(tbb::blocked_range<size_t>(0, parts.size()),
                          [&](const tbb::blocked_range<size_t>& r) {
                              for (size_t i = r.begin(); i != r.end(); ++i)
                                  MoveDirtFastest(parts[i].pos, parts[i].rot, parts[i].move,
                                                  parts[i].count, kDt, angle);
                          });
        benchmark::ClobberMemory();
    }
    PerPiece(state, n);
}

// The release pass in the steady state of a standing jet (the pieces in reach fell in the first
// frame): the job raises no event, the plain loop has none to raise.
void BM_ReleaseJob(benchmark::State& state) {
    const int n = int(state.range(0));
    Workers limit(int(state.range(1)));
    DirtWorld<CleanDirtSystem> w(n);
    w.world.Update(kDt);
    for (auto _ : state) w.world.Update(kDt);
    PerPiece(state, n);
    Label(state);
}

void BM_ReleasePlainTbb(benchmark::State& state) {
    const int n = int(state.range(0));
    Workers limit(int(state.range(1)));
    DirtWorld<CleanDirtSystem> w(n);
    w.world.Update(kDt);
    w.world.CompleteAllJobs();
    const auto parts = w.Parts(1 << 30);  // the release job takes whole chunks
    const float radius = Const::CleanRadius;
    std::atomic<int> released{0};
    for (auto _ : state) {
        tbb::parallel_for(
            tbb::blocked_range<size_t>(0, parts.size()), [&](const tbb::blocked_range<size_t>& r) {
                for (size_t i = r.begin(); i != r.end(); ++i) {
                    DirtRandom rng;
                    rng.state = kCleanSeed;
                    ReleaseDirt(parts[i].pos, parts[i].rot, parts[i].move, parts[i].count,
                                parts[i].first, kHit, radius, rng,
                                [&](int) { released.fetch_add(1, std::memory_order_relaxed); });
                }
            });
        benchmark::ClobberMemory();
    }
    state.counters["released"] = double(released.load());
    PerPiece(state, n);
}

void WashArgs(benchmark::internal::Benchmark* b) {
    for (int n : {100000, 1000000})
        for (int workers : {1, 4, AllWorkers()}) b->Args({n, workers});
    b->Unit(benchmark::kMicrosecond)->UseRealTime();
}
BENCHMARK(BM_MotionJob)->Apply(WashArgs);
BENCHMARK(BM_MotionPlainTbb)->Apply(WashArgs);
BENCHMARK(BM_ReleaseJob)->Apply(WashArgs);
BENCHMARK(BM_ReleasePlainTbb)->Apply(WashArgs);

}  // namespace
