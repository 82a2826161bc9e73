// The washing world's per-frame jobs against hand-written loops over plain float arrays holding
// the same pieces, with one worker and with all workers; the release scan against the scalar
// compress it replaced; the dirt's draw submission against the entity framework's general pass
// and a flat copy, while playing and after a win; one whole frame of play outside drawing; a
// spawn batch and a whole level's spawn; the heap a loaded level holds per piece and its growth
// over frames of play; parsing a long list; delivering release events. Compare ratios within one
// run (and pin with taskset -c 0,1 for the two-core figures).
//
// Pieces sit on a unit sphere, all attached (the usual state while a level is played: every one
// turns every frame). The release pass runs with the jet on the sphere; after the first frame the
// pieces in reach are falling, so the steady state measures the scan every frame pays.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>

#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/info.h>
#include <tbb/parallel_for.h>

#include "DirtBenchWorld.h"
#include "ecs/ChunkJob.h"
#include "ecs/Transforms.h"
#include "engine/assets/MeshData.h"
#include "engine/render/Renderer.h"
#include "washing/PointList.h"
#include "washing/WashingConst.h"
#include "washing/flux/CleanDirtSystem.h"
#include "washing/flux/DirtDrawPass.h"
#include "washing/flux/DirtKernels.h"
#include "washing/flux/DirtMoveSystem.h"
#include "washing/flux/FluxController.h"
#include "washing/flux/FluxQueries.h"
#include "washing/flux/FluxWorld.h"
#include "washing/flux/SetPointBufferSystem.h"
#include "washing/flux/SpawnDirtSystem.h"

using namespace GameLogic::Flux;
using namespace DirtBench;

namespace {

int AllWorkers() {
    return tbb::info::default_concurrency();
}

// A world holding n attached pieces and the given washing system alone.
template <class S>
struct DirtWorld {
    Ecs::World world;
    S* system = nullptr;
    MouseHitBlobAsset* hit = nullptr;

    explicit DirtWorld(int n) {
        hit = FillSphereDirt(world, n);
        system = &world.AddSystem<S>();
    }
};

// The same pieces as plain arrays, laid out as the components are: position xyz, rotation xyzw,
// and per piece its state followed by its velocity (four 32-bit words).
struct PlainDirt {
    std::vector<float> pos, rot, move;
    explicit PlainDirt(int n) : pos(size_t(n) * 3), rot(size_t(n) * 4), move(size_t(n) * 4, 0.0f) {
        auto pts = SpherePoints(n);
        for (int i = 0; i < n; ++i) {
            pos[size_t(i) * 3] = pts[size_t(i)].x;
            pos[size_t(i) * 3 + 1] = pts[size_t(i)].y;
            pos[size_t(i) * 3 + 2] = pts[size_t(i)].z;
            rot[size_t(i) * 4 + 3] = 1;
        }
    }
};

// ---------------------------------------------------------------- hand-written loops

// `move` holds per piece: the state (an int32 stored in a float slot), vx, vy, vz.
inline int32_t StateOf(const float* move, size_t i) {
    int32_t s;
    std::memcpy(&s, move + 4 * i, sizeof s);
    return s;
}
inline void SetState(float* move, size_t i, int32_t s) {
    std::memcpy(move + 4 * i, &s, sizeof s);
}

void PlainMove(float* __restrict pos, float* __restrict rot, float* __restrict move, size_t begin,
               size_t end, float dt, float angle) {
    const float ry = std::sin(angle * 0.5f), rw = std::cos(angle * 0.5f), dv = -9.8f * dt;
    for (size_t i = begin; i < end; ++i) {
        int32_t state = StateOf(move, i);
        if (state == 0) {
            float px = pos[3 * i], pz = pos[3 * i + 2];
            float tx = 2.0f * ry * pz, tz = -2.0f * ry * px;
            pos[3 * i] = px + rw * tx + ry * tz;
            pos[3 * i + 2] = pz + rw * tz - ry * tx;
            float qx = rot[4 * i], qy = rot[4 * i + 1], qz = rot[4 * i + 2], qw = rot[4 * i + 3];
            rot[4 * i] = qx * rw - qz * ry;
            rot[4 * i + 1] = qy * rw + qw * ry;
            rot[4 * i + 2] = qz * rw + qx * ry;
            rot[4 * i + 3] = qw * rw - qy * ry;
        } else if (state == 1) {
            float vy = move[4 * i + 2] + dv;
            move[4 * i + 2] = vy;
            pos[3 * i] += move[4 * i + 1] * dt;
            pos[3 * i + 1] += vy * dt;
            pos[3 * i + 2] += move[4 * i + 3] * dt;
            if (pos[3 * i + 1] < -5.0f) SetState(move, i, 2);
        }
    }
}

// Counts releases instead of raising events; the per-piece test is the same.
size_t PlainRelease(const float* __restrict pos, float* __restrict rot, float* __restrict move,
                    size_t begin, size_t end, Engine::Vec3 hit, float r2) {
    DirtRandom rng;
    size_t released = 0;
    for (size_t i = begin; i < end; ++i) {
        float dx = pos[3 * i] - hit.x, dy = pos[3 * i + 1] - hit.y, dz = pos[3 * i + 2] - hit.z;
        float d2 = dx * dx + dy * dy + dz * dz;
        if (!(d2 < r2) || StateOf(move, i) != 0) continue;
        float inv = 1.0f / std::sqrt(d2);
        float speed = 1.0f + 4.0f * rng.NextFloat();
        move[4 * i + 1] = dx * inv * speed;
        move[4 * i + 2] = dy * inv * speed;
        move[4 * i + 3] = dz * inv * speed;
        Engine::Quat q = rng.NextRotation();
        rot[4 * i] = q.x;
        rot[4 * i + 1] = q.y;
        rot[4 * i + 2] = q.z;
        rot[4 * i + 3] = q.w;
        SetState(move, i, 1);
        ++released;
    }
    return released;
}

template <class Body>
void PlainParallel(size_t n, int workers, Body body) {
    if (workers == 1) {
        body(size_t(0), n);
        return;
    }
    tbb::parallel_for(tbb::blocked_range<size_t>(0, n, 16384),
                      [&](const tbb::blocked_range<size_t>& r) { body(r.begin(), r.end()); });
}

// ---------------------------------------------------------------- benchmarks

// Time per piece (printed in seconds with an SI prefix, e.g. "1.2n").
void SetCounters(benchmark::State& state, int n) {
    state.counters["per_piece"] = benchmark::Counter(
        double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_MoveJob(benchmark::State& state) {
    int n = int(state.range(0)), workers = int(state.range(1));
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, size_t(workers));
    DirtWorld<DirtMoveSystem> w(n);
    w.system->Speed = kSpeed;
    for (auto _ : state) {
        w.world.Update(kDt);
        w.world.CompleteAllJobs();
    }
    SetCounters(state, n);
}

void BM_MovePlain(benchmark::State& state) {
    int n = int(state.range(0)), workers = int(state.range(1));
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, size_t(workers));
    PlainDirt d(n);
    for (auto _ : state) {
        PlainParallel(size_t(n), workers, [&](size_t b, size_t e) {
            PlainMove(d.pos.data(), d.rot.data(), d.move.data(), b, e, kDt, kDt * kSpeed);
        });
        benchmark::ClobberMemory();
    }
    SetCounters(state, n);
}

void BM_ReleaseJob(benchmark::State& state) {
    int n = int(state.range(0)), workers = int(state.range(1));
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, size_t(workers));
    DirtWorld<CleanDirtSystem> w(n);
    int released = 0;
    w.system->OnDirtClean = Extend::Event::Callback<>::FromFunctor([&] { ++released; });
    for (auto _ : state) {
        w.world.Update(kDt);
    }
    state.counters["released"] = double(released);
    SetCounters(state, n);
}

void BM_ReleasePlain(benchmark::State& state) {
    int n = int(state.range(0)), workers = int(state.range(1));
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, size_t(workers));
    PlainDirt d(n);
    for (auto _ : state) {
        PlainParallel(size_t(n), workers, [&](size_t b, size_t e) {
            benchmark::DoNotOptimize(PlainRelease(d.pos.data(), d.rot.data(), d.move.data(), b, e,
                                                  kHit, Const::CleanRadius));
        });
        benchmark::ClobberMemory();
    }
    SetCounters(state, n);
}

// The release pass alone, over n positions in one array, one thread: ReleaseDirt against the same
// pass listing with the scalar branch-free compress it replaced (kept here as the reference). The
// steady state's pieces in reach are already falling and have not moved: the worst case, in which
// every listed row's state is read for nothing and nothing has brought it into cache.
int ScalarCompressScan(const Ecs::Position* pos, int rows, Engine::Vec3 hit, float r2,
                       uint16_t* inReach) {
    int found = 0;
    for (int i = 0; i < rows; ++i) {
        Engine::Vec3 p = pos[i].Value;
        float dx = p.x - hit.x, dy = p.y - hit.y, dz = p.z - hit.z;
        inReach[found] = uint16_t(i);
        found += int(dx * dx + dy * dy + dz * dz < r2);
    }
    return found;
}

struct ScanPieces {
    std::vector<Ecs::Position> pos;
    std::vector<Ecs::Rotation> rot;
    std::vector<DirtMoveData> move;
    explicit ScanPieces(int n) : pos(size_t(n)), rot(size_t(n)), move(size_t(n)) {
        auto pts = SpherePoints(n);
        for (int i = 0; i < n; ++i) pos[size_t(i)].Value = pts[size_t(i)];
        DirtRandom rng;
        ReleaseDirt(pos.data(), rot.data(), move.data(), n, 0, kHit, Const::CleanRadius, rng,
                    [](int) {});
    }
};

// ReleaseDirt with the scalar compress as its list step: the release pass as it was before the
// vector scans, to compare whole passes within one run.
template <class Report>
void ReleaseDirtScalar(const Ecs::Position* __restrict pos, Ecs::Rotation* __restrict rot,
                       DirtMoveData* __restrict move, int count, int firstIndex, Engine::Vec3 hit,
                       float radiusSq, DirtRandom& rng, Report&& report) {
    constexpr int kBlock = 1024;
    uint16_t inReach[kBlock];
    for (int base = 0; base < count; base += kBlock) {
        const int rows = std::min(kBlock, count - base);
        const int found = ScalarCompressScan(pos + base, rows, hit, radiusSq, inReach);
        ReleaseListed(pos, rot, move, base, inReach, found, firstIndex, hit, rng, report);
    }
}

void BM_ReleaseScanVector(benchmark::State& state) {
    const int n = int(state.range(0));
    ScanPieces d(n);
    for (auto _ : state) {
        DirtRandom rng;
        int released = 0;
        ReleaseDirt(d.pos.data(), d.rot.data(), d.move.data(), n, 0, kHit, Const::CleanRadius, rng,
                    [&](int) { ++released; });
        benchmark::DoNotOptimize(released);
    }
    SetCounters(state, n);
}

void BM_ReleaseScanScalar(benchmark::State& state) {
    const int n = int(state.range(0));
    ScanPieces d(n);
    for (auto _ : state) {
        DirtRandom rng;
        int released = 0;
        ReleaseDirtScalar(d.pos.data(), d.rot.data(), d.move.data(), n, 0, kHit, Const::CleanRadius,
                          rng, [&](int) { ++released; });
        benchmark::DoNotOptimize(released);
    }
    SetCounters(state, n);
}

// The list step alone over the same pieces: 0 the scalar compress, 1 the four-lane scan, 2 the
// eight-lane one (skipped where the processor lacks it).
void BM_ListInReach(benchmark::State& state) {
    const int mode = int(state.range(0)), n = int(state.range(1));
    if (mode == 2 && !HasEightLaneScan()) {
        state.SkipWithError("no eight-lane scan on this processor");
        return;
    }
    ScanPieces d(n);
    const auto list = mode == 0 ? ScalarCompressScan : mode == 1 ? ListInReach : ListInReach8;
    uint16_t inReach[1024];
    for (auto _ : state) {
        int found = 0;
        for (int base = 0; base < n; base += 1024)
            found += list(d.pos.data() + base, std::min(1024, n - base), kHit, Const::CleanRadius,
                          inReach);
        benchmark::DoNotOptimize(found);
    }
    SetCounters(state, n);
}
BENCHMARK(BM_ListInReach)
    ->ArgsProduct({{0, 1, 2}, {100000, 1000000}})
    ->Unit(benchmark::kMicrosecond);

// The vector scan ReleaseDirt used before its table compress, kept to compare: the positions
// deinterleaved with eight shuffles, a branch per eight rows on "any in reach", the lanes of a
// group with a hit listed one by one, each block released as soon as it is scanned.
Mask4 InReach4EightShuffles(const Ecs::Position* p, Float4 hx, Float4 hy, Float4 hz, Float4 r2) {
    const float* f = reinterpret_cast<const float*>(p);
    Float4 a, b, c;
    std::memcpy(&a, f, sizeof a);
    std::memcpy(&b, f + 4, sizeof b);
    std::memcpy(&c, f + 8, sizeof c);
    const Float4 bc1 = __builtin_shufflevector(b, c, 2, 2, 5, 5);
    const Float4 ab1 = __builtin_shufflevector(a, b, 1, 1, 4, 4);
    const Float4 bc2 = __builtin_shufflevector(b, c, 3, 3, 6, 6);
    const Float4 ab2 = __builtin_shufflevector(a, b, 2, 2, 5, 5);
    const Float4 cc = __builtin_shufflevector(c, c, 0, 0, 7, 7);
    const Float4 x = __builtin_shufflevector(a, bc1, 0, 3, 4, 6);
    const Float4 y = __builtin_shufflevector(ab1, bc2, 0, 2, 4, 6);
    const Float4 z = __builtin_shufflevector(ab2, cc, 0, 2, 4, 6);
    const Float4 dx = x - hx, dy = y - hy, dz = z - hz;
    return dx * dx + dy * dy + dz * dz < r2;
}

template <class Report>
void ReleaseDirtBranchy(const Ecs::Position* __restrict pos, Ecs::Rotation* __restrict rot,
                        DirtMoveData* __restrict move, int count, int firstIndex, Engine::Vec3 hit,
                        float radiusSq, DirtRandom& rng, Report&& report) {
    constexpr int kBlock = 1024;
    uint16_t inReach[kBlock];
    const Float4 hx = {hit.x, hit.x, hit.x, hit.x}, hy = {hit.y, hit.y, hit.y, hit.y},
                 hz = {hit.z, hit.z, hit.z, hit.z};
    const Float4 r2 = {radiusSq, radiusSq, radiusSq, radiusSq};
    for (int base = 0; base < count; base += kBlock) {
        const int rows = std::min(kBlock, count - base);
        const Ecs::Position* block = pos + base;
        int found = 0, i = 0;
        for (; i + 8 <= rows; i += 8) {
            const Mask4 near0 = InReach4EightShuffles(block + i, hx, hy, hz, r2);
            const Mask4 near1 = InReach4EightShuffles(block + i + 4, hx, hy, hz, r2);
            const Mask4 any = near0 | near1;
            uint64_t lanes[2];
            std::memcpy(lanes, &any, sizeof lanes);
            if ((lanes[0] | lanes[1]) == 0) continue;
            for (int k = 0; k < 4; ++k) {
                inReach[found] = uint16_t(i + k);
                found += near0[k] & 1;
            }
            for (int k = 0; k < 4; ++k) {
                inReach[found] = uint16_t(i + 4 + k);
                found += near1[k] & 1;
            }
        }
        for (; i < rows; ++i) {
            inReach[found] = uint16_t(i);
            found += int(HitDistanceSq(block[i].Value, hit) < radiusSq);
        }
        ReleaseListed(pos, rot, move, base, inReach, found, firstIndex, hit, rng, report);
    }
}

void BM_ReleaseScanBranchy(benchmark::State& state) {
    const int n = int(state.range(0));
    ScanPieces d(n);
    for (auto _ : state) {
        DirtRandom rng;
        int released = 0;
        ReleaseDirtBranchy(d.pos.data(), d.rot.data(), d.move.data(), n, 0, kHit,
                           Const::CleanRadius, rng, [&](int) { ++released; });
        benchmark::DoNotOptimize(released);
    }
    SetCounters(state, n);
}
BENCHMARK(BM_ReleaseScanVector)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReleaseScanScalar)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReleaseScanBranchy)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// The same scans over the game's layout: the pieces in the entity framework's chunks, made from
// a list sorted by height (as the point tool writes it) of 100,000 points and, for more, that list
// repeated with the loader's jitter (as --dirt-scale does). Sorted rows make the pieces in reach
// come in runs. Mode 0: the pass listing with the scalar compress (the reference), 1: with the
// branchy vector scan it was replaced with, 2: ReleaseDirt. Steady state as above, one thread.
struct GameLayoutWorld {
    Ecs::World world;
    Ecs::EntityQuery dirt;
    explicit GameLayoutWorld(int n) {
        Ecs::EntityManager& em = world.GetEntityManager();
        auto sphere = SpherePoints(100000);
        std::sort(sphere.begin(), sphere.end(),
                  [](Engine::Vec3 a, Engine::Vec3 b) { return a.y < b.y; });
        std::vector<SurfacePoint> pts;
        for (auto& p : sphere) pts.push_back({p.x, p.y, p.z});
        PointList::Repeat(pts, std::max(1, n / 100000), SetPointBufferSystem::kRepeatJitter);
        pts.resize(size_t(n), pts.back());
        auto arch =
            em.CreateArchetype({Ecs::TypeOf<Tag_Dirt>(), Ecs::TypeOf<DirtMoveData>(),
                                Ecs::TypeOf<Ecs::Position>(), Ecs::TypeOf<Ecs::Rotation>()});
        em.CreateEntities(arch, n);
        dirt = DirtWriteQuery(em);
        Ecs::Run(em, dirt, [&](const Ecs::ChunkView& c, int first) {
            for (int i = 0; i < c.Count(); ++i) {
                const SurfacePoint& p = pts[size_t(first + i)];
                c.Write<Ecs::Position>()[i].Value = {p.x, p.y, p.z};
            }
            DirtRandom rng;
            ReleaseDirt(c.Write<Ecs::Position>(), c.Write<Ecs::Rotation>(), c.Write<DirtMoveData>(),
                        c.Count(), first, kHit, Const::CleanRadius, rng, [](int) {});
        });
    }
};

void BM_ReleaseScanGameLayout(benchmark::State& state) {
    const int mode = int(state.range(0)), n = int(state.range(1));
    GameLayoutWorld w(n);
    Ecs::EntityManager& em = w.world.GetEntityManager();
    for (auto _ : state) {
        int found = 0;
        Ecs::Run(em, w.dirt, [&](const Ecs::ChunkView& c, int first) {
            const Ecs::Position* pos = c.Read<Ecs::Position>();
            const int rows = c.Count();
            if (mode == 0) {
                DirtRandom rng;
                ReleaseDirtScalar(pos, c.Write<Ecs::Rotation>(), c.Write<DirtMoveData>(), rows,
                                  first, kHit, Const::CleanRadius, rng, [&](int) { ++found; });
            } else if (mode == 1) {
                DirtRandom rng;
                ReleaseDirtBranchy(pos, c.Write<Ecs::Rotation>(), c.Write<DirtMoveData>(), rows,
                                   first, kHit, Const::CleanRadius, rng, [&](int) { ++found; });
            } else {
                DirtRandom rng;
                ReleaseDirt(pos, c.Write<Ecs::Rotation>(), c.Write<DirtMoveData>(), rows, first,
                            kHit, Const::CleanRadius, rng, [&](int) { ++found; });
            }
        });
        benchmark::DoNotOptimize(found);
    }
    SetCounters(state, n);
}
BENCHMARK(BM_ReleaseScanGameLayout)
    ->ArgsProduct({{0, 1, 2}, {100000, 1000000}})
    ->Unit(benchmark::kMicrosecond);

// One frame of the two per-chunk kernels over n pieces in chunks of 14,000 rows (a large world's
// chunk), one thread: the motion pass alone (0), the motion pass then the release pass over each
// chunk (1, as two jobs run them), and both block by block in one pass (2, the frame with a hit).
// A quarter of the pieces have landed, scattered, as in a level partly washed; the pieces turn
// into the jet's reach, so each frame releases some. (2 - 0) / n is what the release scan adds
// to the frame once it runs on rows the motion has just brought into cache; 3 is 2 with the
// branchy scan ReleaseDirt used before (ReleaseDirtBranchy) and 4 with the scalar compress before
// that (ReleaseDirtScalar), to compare within one run.
void BM_ChunkFrame(benchmark::State& state) {
    const int mode = int(state.range(0)), n = int(state.range(1));
    constexpr int kChunkRows = 14000;
    ScanPieces d(n);
    std::mt19937 gen(5);
    for (DirtMoveData& m : d.move)
        if (m.DirtState == EDirtState::Attach && gen() % 4 == 0)
            m.DirtState = EDirtState::FallComplete;
    int released = 0;
    for (auto _ : state) {
        for (int base = 0; base < n; base += kChunkRows) {
            const int rows = std::min(kChunkRows, n - base);
            Ecs::Position* pos = d.pos.data() + base;
            Ecs::Rotation* rot = d.rot.data() + base;
            DirtMoveData* move = d.move.data() + base;
            DirtRandom rng;
            auto report = [&](int) { ++released; };
            if (mode == 2) {
                MoveAndReleaseDirt(pos, rot, move, rows, base, kDt, kDt * kSpeed, kHit,
                                   Const::CleanRadius, rng, report);
                continue;
            }
            if (mode >= 3) {
                for (int b = 0; b < rows; b += 1024) {
                    const int blockRows = std::min(1024, rows - b);
                    MoveDirt(pos + b, rot + b, move + b, blockRows, kDt, kDt * kSpeed);
                    if (mode == 3)
                        ReleaseDirtBranchy(pos + b, rot + b, move + b, blockRows, base + b, kHit,
                                           Const::CleanRadius, rng, report);
                    else
                        ReleaseDirtScalar(pos + b, rot + b, move + b, blockRows, base + b, kHit,
                                          0.08f, rng, report);
                }
                continue;
            }
            MoveDirt(pos, rot, move, rows, kDt, kDt * kSpeed);
            if (mode == 1)
                ReleaseDirt(pos, rot, move, rows, base, kHit, Const::CleanRadius, rng, report);
        }
        benchmark::ClobberMemory();
    }
    state.counters["released"] = double(released);
    SetCounters(state, n);
}
BENCHMARK(BM_ChunkFrame)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {265000, 1000000}})
    ->Unit(benchmark::kMicrosecond);

// One frame of play with both jobs: motion, then the release pass that waits for it.
void BM_MoveAndCleanFrame(benchmark::State& state) {
    int n = int(state.range(0)), workers = int(state.range(1));
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, size_t(workers));
    DirtWorld<DirtMoveSystem> w(n);
    w.system->Speed = kSpeed;
    w.world.AddSystem<CleanDirtSystem>();
    for (auto _ : state) {
        w.world.Update(kDt);
        w.world.CompleteAllJobs();
    }
    SetCounters(state, n);
}

void Args(benchmark::internal::Benchmark* b) {
    for (int n : {10000, 100000, 1000000})
        for (int workers : {1, AllWorkers()}) b->Args({n, workers});
    b->Unit(benchmark::kMicrosecond)->UseRealTime();
}

BENCHMARK(BM_MoveJob)->Apply(Args);
BENCHMARK(BM_MovePlain)->Apply(Args);
BENCHMARK(BM_ReleaseJob)->Apply(Args);
BENCHMARK(BM_ReleasePlain)->Apply(Args);
BENCHMARK(BM_MoveAndCleanFrame)
    ->Args({1000000, AllWorkers()})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// ---------------------------------------------------------------- draw submission

// A world of n pieces made from a template with a look, as the game has it. `won`: every piece
// parked (after a level is won); otherwise all attached (a level being played). `rowLooks`:
// every piece also carries the look itself (RenderMesh), as pieces did before the look stayed
// with the template, for the general pass to find.
struct DrawWorld {
    Ecs::World world;
    explicit DrawWorld(int n, bool won, bool rowLooks = false) {
        FluxWorld::CreateSceneEntities(world);
        Ecs::EntityManager& em = world.GetEntityManager();
        Ecs::RenderMesh look;
        look.Mesh = Engine::Renderer::Instance().RegisterMesh(std::make_shared<Engine::MeshData>());
        SurfacePointConfig* config = FindConfig(em);
        config->DirtPrefab = FluxWorld::CreateDirtTemplate(em, look);
        std::vector<Ecs::Entity> pieces;
        em.Instantiate(config->DirtPrefab, n, pieces);
        if (rowLooks)
            for (Ecs::Entity e : pieces) em.AddComponentData(e, look);
        auto pts = SpherePoints(n);
        Ecs::Run(em, DirtWriteQuery(em), [&](const Ecs::ChunkView& c, int first) {
            for (int i = 0; i < c.Count(); ++i) {
                c.Write<Ecs::Position>()[i].Value =
                    won ? SpawnDirtSystem::OUT_SIGHT_POS : pts[size_t(first + i)];
                c.Write<DirtMoveData>()[i].DirtState =
                    won ? EDirtState::OutOfSight : EDirtState::Attach;
            }
        });
    }
};

void DrawArgs(benchmark::internal::Benchmark* b) {
    for (int won : {0, 1})
        for (int n : {10000, 100000, 265000, 1000000})
            for (int workers : {1, AllWorkers()}) b->Args({n, workers, won});
    b->Unit(benchmark::kMicrosecond)->UseRealTime();
}

// Every entity with a look through the entity framework's general pass (a batch lookup and two
// appends per row, then the copy into the renderer's records), as the dirt was drawn before.
void BM_DrawSubmitGeneral(benchmark::State& state) {
    int n = int(state.range(0)), workers = int(state.range(1));
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, size_t(workers));
    DrawWorld w(n, state.range(2) != 0, true);
    Ecs::RenderMeshPass pass;
    Engine::Renderer& renderer = Engine::Renderer::Instance();
    for (auto _ : state) {
        pass.Submit(w.world.GetEntityManager());
        benchmark::DoNotOptimize(renderer.SubmittedInstances().data());
        renderer.DiscardSubmissions();
    }
    SetCounters(state, n);
}

// The dirt's own pass: only the pieces that can be seen, chunk by chunk into the instance buffer.
void BM_DrawSubmitDirt(benchmark::State& state) {
    int n = int(state.range(0)), workers = int(state.range(1));
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, size_t(workers));
    DrawWorld w(n, state.range(2) != 0);
    DirtDrawPass pass;
    Engine::Renderer& renderer = Engine::Renderer::Instance();
    size_t drawn = 0;
    for (auto _ : state) {
        drawn = pass.Submit(w.world.GetEntityManager(), 0);
        benchmark::DoNotOptimize(renderer.SubmittedInstances().data());
        renderer.DiscardSubmissions();
    }
    state.counters["drawn"] = double(drawn);
    SetCounters(state, n);
}

// The floor: plain arrays copied into packed records, the state tested per piece.
void BM_DrawSubmitPlain(benchmark::State& state) {
    int n = int(state.range(0)), workers = int(state.range(1));
    const bool won = state.range(2) != 0;
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, size_t(workers));
    PlainDirt d(n);
    if (won)
        for (size_t i = 0; i < size_t(n); ++i) SetState(d.move.data(), i, 3);
    std::vector<float> out(size_t(n) * 7);
    for (auto _ : state) {
        size_t drawn = 0;
        for (size_t i = 0; i < size_t(n); ++i) {
            float* r = out.data() + drawn * 7;
            std::memcpy(r, d.pos.data() + 3 * i, 3 * sizeof(float));
            std::memcpy(r + 3, d.rot.data() + 4 * i, 4 * sizeof(float));
            drawn += size_t(StateOf(d.move.data(), i) <= 1);
        }
        benchmark::DoNotOptimize(drawn);
        benchmark::ClobberMemory();
    }
    SetCounters(state, n);
}

// One frame of play outside drawing: both jobs (the jet on the pieces) and the dirt's draw
// submission, which waits for them.
void BM_PlayFrame(benchmark::State& state) {
    int n = int(state.range(0)), workers = int(state.range(1));
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, size_t(workers));
    DrawWorld w(n, false);
    Ecs::EntityManager& em = w.world.GetEntityManager();
    FindConfig(em)->State = EInstantiateState::Complete;
    w.world.AddSystem<DirtMoveSystem>().Speed = kSpeed;
    w.world.AddSystem<CleanDirtSystem>();
    Ecs::Entity h;
    em.CreateEntityQuery({Ecs::ReadOnly<MouseHitData>()}).TryGetSingletonEntity(h);
    MouseHitBlobAsset* hit = em.GetComponentData<MouseHitData>(h).HitAsset.ptr;
    hit->hasHit = true;
    hit->position = kHit;
    DirtDrawPass pass;
    Engine::Renderer& renderer = Engine::Renderer::Instance();
    for (auto _ : state) {
        w.world.Update(kDt);
        pass.Submit(em, 0);
        renderer.DiscardSubmissions();
    }
    SetCounters(state, n);
}
BENCHMARK(BM_PlayFrame)
    ->Args({265000, 1})
    ->Args({265000, AllWorkers()})
    ->Args({1000000, 1})
    ->Args({1000000, AllWorkers()})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

BENCHMARK(BM_DrawSubmitGeneral)->Apply(DrawArgs);
BENCHMARK(BM_DrawSubmitDirt)->Apply(DrawArgs);
BENCHMARK(BM_DrawSubmitPlain)->Apply(DrawArgs);

// Raising k events in a job, then playing them back and delivering them (timed: the playback
// and the deliveries, i.e. CaptureEvents after the job has finished).
void BM_EventDelivery(benchmark::State& state) {
    int k = int(state.range(0));
    Ecs::World world;
    Ecs::EntityManager& em = world.GetEntityManager();
    auto arch = em.CreateArchetype({Ecs::TypeOf<Tag_Dirt>(), Ecs::TypeOf<DirtMoveData>(),
                                    Ecs::TypeOf<Ecs::Position>(), Ecs::TypeOf<Ecs::Rotation>()});
    em.CreateEntities(arch, k);
    auto query = DirtWriteQuery(em);
    using Events = FluxEvents_SameFrame<CleanDirtSystem::EventComponent>;
    Events events(world, nullptr);
    int delivered = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto trigger = events.GetEventTrigger();
        auto job =
            Ecs::ScheduleParallel(em, query, {}, [trigger](const Ecs::ChunkView& c, int first) {
                for (int i = 0; i < c.Count(); ++i) trigger.TriggerEvent(first + i, {true});
            });
        job.Complete();
        state.ResumeTiming();
        events.CaptureEvents(
            job, [&](const CleanDirtSystem::EventComponent& e) { delivered += e.fall; });
    }
    benchmark::DoNotOptimize(delivered);
    state.counters["per_event"] = benchmark::Counter(
        double(k), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EventDelivery)->Arg(1000)->Arg(20000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Raising the events inside the job (the job's share of the cost).
void BM_EventRaise(benchmark::State& state) {
    int k = int(state.range(0));
    Ecs::World world;
    Ecs::EntityManager& em = world.GetEntityManager();
    auto arch = em.CreateArchetype({Ecs::TypeOf<Tag_Dirt>(), Ecs::TypeOf<DirtMoveData>(),
                                    Ecs::TypeOf<Ecs::Position>(), Ecs::TypeOf<Ecs::Rotation>()});
    em.CreateEntities(arch, k);
    auto query = DirtWriteQuery(em);
    FluxEvents_SameFrame<CleanDirtSystem::EventComponent> events(world, nullptr);
    for (auto _ : state) {
        auto trigger = events.GetEventTrigger();
        auto job =
            Ecs::ScheduleParallel(em, query, {}, [trigger](const Ecs::ChunkView& c, int first) {
                for (int i = 0; i < c.Count(); ++i) trigger.TriggerEvent(first + i, {true});
            });
        job.Complete();
        state.PauseTiming();
        events.CaptureEvents(job, nullptr);
        state.ResumeTiming();
    }
    state.counters["per_event"] = benchmark::Counter(
        double(k), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EventRaise)->Arg(20000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One spawn batch of 2,000 new pieces on a world without dirt (the first frame of a level).
void BM_Spawn2000(benchmark::State& state) {
    std::string text = PointList::Write(std::vector<SurfacePoint>(2000, SurfacePoint{1, 2, 3}));
    std::vector<SurfacePoint> pts;
    PointList::Read(text, pts);
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<Ecs::World>();
        FluxWorld::CreateSceneEntities(*world);
        Ecs::EntityManager& em = world->GetEntityManager();
        SurfacePointConfig* config = FindConfig(em);
        config->DirtPrefab = FluxWorld::CreateDirtTemplate(em, {});
        config->State = EInstantiateState::SetInstantiateValue;
        Ecs::Entity buf;
        em.CreateEntityQuery({Ecs::ReadOnly<Tag_PointBuff>()}).TryGetSingletonEntity(buf);
        em.AddBuffer<PointBufferElement>(buf).Reinterpret<SurfacePoint>().AddRange(pts);
        world->AddSystem<SpawnDirtSystem>();
        state.ResumeTiming();
        world->Update(kDt);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Spawn2000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A whole level's spawn: n new pieces in batches of 2,000, frame by frame until every point has
// its piece (the systems' time only; the frames off between batches cost nothing).
void BM_SpawnLevel(benchmark::State& state) {
    const int n = int(state.range(0));
    auto sphere = SpherePoints(n);
    std::vector<SurfacePoint> pts;
    for (auto& p : sphere) pts.push_back({p.x, p.y, p.z});
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<Ecs::World>();
        FluxWorld::CreateSceneEntities(*world);
        Ecs::EntityManager& em = world->GetEntityManager();
        SurfacePointConfig* config = FindConfig(em);
        config->DirtPrefab = FluxWorld::CreateDirtTemplate(em, {});
        config->State = EInstantiateState::SetInstantiateValue;
        Ecs::Entity buf;
        em.CreateEntityQuery({Ecs::ReadOnly<Tag_PointBuff>()}).TryGetSingletonEntity(buf);
        em.AddBuffer<PointBufferElement>(buf).Reinterpret<SurfacePoint>().AddRange(pts);
        world->AddSystem<SpawnDirtSystem>();
        state.ResumeTiming();
        for (frames = 0; config->State != EInstantiateState::Complete; ++frames) world->Update(kDt);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = double(frames);
    SetCounters(state, n);
}
BENCHMARK(BM_SpawnLevel)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Heap bytes per piece held by a washing world with a level of n pieces in place, loaded the
// game's way (list text, parse, spawn) through the controller, and drawn once.
size_t HeapInUse() {
    return mallinfo2().uordblks + mallinfo2().hblkhd;
}

void BM_WorldMemory(benchmark::State& state) {
    const int n = int(state.range(0));
    auto sphere = SpherePoints(n);
    std::vector<SurfacePoint> pts;
    for (auto& p : sphere) pts.push_back({p.x * 3, p.y * 3, p.z * 3});
    const std::string text = PointList::Write(pts);
    double perPiece = 0, growth = 0, laterGrowth = 0;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        {
            Ecs::World world;
            FluxWorld::CreateSystems(world);
            FluxWorld::CreateSceneEntities(world);
            const Engine::MeshHandle mesh =
                Engine::Renderer::Instance().RegisterMesh(std::make_shared<Engine::MeshData>());
            FluxResources res;
            res.LoadText = [&](const std::string&) -> std::optional<std::string> { return text; };
            res.ConvertDirtTemplate = [mesh](Ecs::World& w, const std::string&) {
                Ecs::RenderMesh look;
                look.Mesh = mesh;
                return FluxWorld::CreateDirtTemplate(w.GetEntityManager(), look);
            };
            FluxController flux;
            flux.Initialize(world, res);
            bool loaded = false;
            flux.OnLoadComplete =
                Extend::Event::Callback<int>::FromFunctor([&](int) { loaded = true; });
            flux.SetDirtObj("");
            flux.SetConfig("level");
            flux.SetState(EFluxState::Load);
            while (!loaded) world.Update(kDt);
            DirtDrawPass draw;
            const SpawnDirtSystem* spawner = world.GetExistingSystem<SpawnDirtSystem>();
            draw.Submit(world.GetEntityManager(), spawner->Placements());
            perPiece = double(HeapInUse() - before) / n;
            Engine::Renderer::Instance().DiscardSubmissions();

            // Frames of play, the jet sweeping over the pieces: the heap after 1,000 frames
            // against the heap after 100, and after 2,000 against 1,000. The allocator counts
            // the blocks its per-thread caches keep for reuse as in use, so these figures move
            // by a few kB while those caches fill, with the same blocks live (an allocation
            // trace over frames 100 to 1,000 shows every block of the frames freed again).
            flux.SetState(EFluxState::Play);
            flux.SetRotateSpeed(kSpeed);
            auto frame = [&](int i) {
                flux.SetHitData(true, {std::sin(i * 0.05f) * 3, std::cos(i * 0.03f) * 3, 3});
                world.Update(kDt);
                draw.Submit(world.GetEntityManager(), spawner->Placements());
                Engine::Renderer::Instance().DiscardSubmissions();
            };
            int i = 0;
            for (; i < 100; ++i) frame(i);
            const size_t at100 = HeapInUse();
            for (; i < 1000; ++i) frame(i);
            const size_t at1000 = HeapInUse();
            growth = double(at1000) - double(at100);
            for (; i < 2000; ++i) frame(i);
            laterGrowth = double(HeapInUse()) - double(at1000);
        }
    }
    state.counters["bytes_per_piece"] = perPiece;
    state.counters["growth_100_to_1000_frames"] = growth;
    state.counters["growth_1000_to_2000_frames"] = laterGrowth;
}
BENCHMARK(BM_WorldMemory)->Arg(26500)->Arg(265000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ParsePointList100k(benchmark::State& state) {
    auto sphere = SpherePoints(100000);
    std::vector<SurfacePoint> pts;
    for (auto& p : sphere) pts.push_back({p.x * 3, p.y * 3, p.z * 3});
    std::string text = PointList::Write(pts);
    std::vector<SurfacePoint> out;
    for (auto _ : state) {
        PointList::Read(text, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_ParsePointList100k)->Unit(benchmark::kMillisecond);

}  // namespace
