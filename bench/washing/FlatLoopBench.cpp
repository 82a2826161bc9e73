// The peer the washing jobs are held to: flat loops over one dense array per component value
// (x, y, z, the rotation's four, the state, the velocity's three), eight rows at a time on AVX2
// where the processor has it (the build targets plain x86-64; the loops are built for AVX2 on
// their own and picked at run time), with the same rules as the game's kernels, and no FMA: a
// multiply and an add stay two roundings, so the results are bit for bit the scalar rule's.
// Each benchmark first checks that (150 frames of motion and release against the scalar rule
// over the same pieces) and fails when it does not hold.
//
// Beside them, the floor out of cache: a read of four dense float streams, and the release scan
// of the game (ReleaseDirt over the components as the chunks hold them) and of the flat loop,
// interleaved in one benchmark at 4M pieces on one thread, each reported as bytes of positions
// read per second and as a share of the four-stream read.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/info.h>
#include <tbb/parallel_for.h>

#include "washing/WashingConst.h"
#include "washing/flux/DirtKernels.h"

using namespace GameLogic::Flux;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kSpeed = 2.0f;
constexpr float kRadiusSq = Const::CleanRadius;

// Built for AVX2 one function at a time (the rest of the program targets plain x86-64).
#if defined(__x86_64__)
#define FLAT_AVX2 __attribute__((target("avx2")))
#else
#define FLAT_AVX2
#endif

using Float8 = float __attribute__((vector_size(32)));
using Int8 = int32_t __attribute__((vector_size(32)));

bool HasAvx2() {
#if defined(__x86_64__)
    static const bool avx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return avx2;
#else
    return false;
#endif
}

// The pieces, one dense array per value.
struct FlatDirt {
    std::vector<float> x, y, z, qx, qy, qz, qw, vx, vy, vz;
    std::vector<int32_t> state;

    // n pieces on a unit sphere, attached, unturned; every fourth one falling with a velocity of
    // its own, so both rules run.
    explicit FlatDirt(size_t n)
        : x(n), y(n), z(n), qx(n), qy(n), qz(n), qw(n, 1.0f), vx(n), vy(n), vz(n), state(n) {
        std::mt19937 gen(1);
        std::normal_distribution<float> d;
        for (size_t i = 0; i < n; ++i) {
            Engine::Vec3 p = Engine::Vec3{d(gen), d(gen), d(gen)}.Normalized();
            x[i] = p.x;
            y[i] = p.y;
            z[i] = p.z;
            if (i % 4 == 3) {
                state[i] = int32_t(EDirtState::Fall);
                vx[i] = p.x;
                vy[i] = 2.0f;
                vz[i] = p.z;
            }
        }
    }
    bool operator==(const FlatDirt& o) const {
        auto same = [](const auto& a, const auto& b) {
            return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * 4) == 0;
        };
        return same(x, o.x) && same(y, o.y) && same(z, o.z) && same(qx, o.qx) && same(qy, o.qy) &&
               same(qz, o.qz) && same(qw, o.qw) && same(vx, o.vx) && same(vy, o.vy) &&
               same(vz, o.vz) && same(state, o.state);
    }
};

// ---------------------------------------------------------------- motion

// The scalar rule, row by row: the game's MoveDirtRow on the row's values.
void MoveScalar(FlatDirt& f, size_t begin, size_t end, float dt, float angle) {
    const float ry = std::sin(angle * 0.5f), rw = std::cos(angle * 0.5f), dv = kGravityY * dt;
    for (size_t i = begin; i < end; ++i) {
        Ecs::Position p{{f.x[i], f.y[i], f.z[i]}};
        Ecs::Rotation r{{f.qx[i], f.qy[i], f.qz[i], f.qw[i]}};
        DirtMoveData m{EDirtState(f.state[i]), {f.vx[i], f.vy[i], f.vz[i]}};
        MoveDirtRow(p, r, m, dt, ry, rw, dv);
        f.x[i] = p.Value.x;
        f.y[i] = p.Value.y;
        f.z[i] = p.Value.z;
        f.qx[i] = r.Value.x;
        f.qy[i] = r.Value.y;
        f.qz[i] = r.Value.z;
        f.qw[i] = r.Value.w;
        f.state[i] = int32_t(m.DirtState);
        f.vy[i] = m.Velocity.y;
    }
}

FLAT_AVX2 inline Float8 Load8(const float* p) {
    Float8 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
FLAT_AVX2 inline Int8 Load8(const int32_t* p) {
    Int8 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
FLAT_AVX2 inline void Store8(float* p, Float8 v) {
    std::memcpy(p, &v, sizeof v);
}
FLAT_AVX2 inline void Store8(int32_t* p, Int8 v) {
    std::memcpy(p, &v, sizeof v);
}

// Eight rows a step, every lane both turned and fallen and each keeping what its state asks for
// (MoveDirtRow's operations in its order, lane by lane); the rest scalar.
FLAT_AVX2
void MoveFlat8(float* __restrict x, float* __restrict y, float* __restrict z, float* __restrict qx,
               float* __restrict qy, float* __restrict qz, float* __restrict qw,
               const float* __restrict vx, float* __restrict vy, const float* __restrict vz,
               int32_t* __restrict state, size_t begin, size_t end, float dt, float angle) {
    const float ry = std::sin(angle * 0.5f), rw = std::cos(angle * 0.5f), dv = kGravityY * dt;
    const Float8 ry8 = Float8{} + ry, rw8 = Float8{} + rw, dt8 = Float8{} + dt, dv8 = Float8{} + dv;
    const Float8 twoRy = Float8{} + 2.0f * ry, minusTwoRy = Float8{} + -2.0f * ry;
    const Float8 floor8 = Float8{} + kFallFloorY;
    size_t i = begin;
    for (; i + 8 <= end; i += 8) {
        const Int8 s = Load8(state + i);
        const Int8 attach = s == 0, fall = s == 1;
        const Float8 px = Load8(x + i), py = Load8(y + i), pz = Load8(z + i);
        // Turned.
        const Float8 tx = twoRy * pz, tz = minusTwoRy * px;
        const Float8 turnX = px + rw8 * tx + ry8 * tz;
        const Float8 turnZ = pz + rw8 * tz - ry8 * tx;
        const Float8 ax = Load8(qx + i), ay = Load8(qy + i), az = Load8(qz + i), aw = Load8(qw + i);
        Store8(qx + i, attach ? ax * rw8 - az * ry8 : ax);
        Store8(qy + i, attach ? ay * rw8 + aw * ry8 : ay);
        Store8(qz + i, attach ? az * rw8 + ax * ry8 : az);
        Store8(qw + i, attach ? aw * rw8 - ay * ry8 : aw);
        // Fallen.
        const Float8 fvy = Load8(vy + i) + dv8;
        const Float8 fallX = px + Load8(vx + i) * dt8;
        const Float8 fallY = py + fvy * dt8;
        const Float8 fallZ = pz + Load8(vz + i) * dt8;
        Store8(x + i, attach ? turnX : (fall ? fallX : px));
        Store8(y + i, fall ? fallY : py);
        Store8(z + i, attach ? turnZ : (fall ? fallZ : pz));
        Store8(vy + i, fall ? fvy : Load8(vy + i));
        const Int8 landed = fall & (fallY < floor8);
        Store8(state + i, landed ? Int8{} + int32_t(EDirtState::FallComplete) : s);
    }
    for (; i < end; ++i) {
        Ecs::Position p{{x[i], y[i], z[i]}};
        Ecs::Rotation r{{qx[i], qy[i], qz[i], qw[i]}};
        DirtMoveData m{EDirtState(state[i]), {vx[i], vy[i], vz[i]}};
        MoveDirtRow(p, r, m, dt, ry, rw, dv);
        x[i] = p.Value.x;
        y[i] = p.Value.y;
        z[i] = p.Value.z;
        qx[i] = r.Value.x;
        qy[i] = r.Value.y;
        qz[i] = r.Value.z;
        qw[i] = r.Value.w;
        state[i] = int32_t(m.DirtState);
        vy[i] = m.Velocity.y;
    }
}

void MoveFlat(FlatDirt& f, size_t begin, size_t end, float dt, float angle) {
    if (!HasAvx2()) return MoveScalar(f, begin, end, dt, angle);
    MoveFlat8(f.x.data(), f.y.data(), f.z.data(), f.qx.data(), f.qy.data(), f.qz.data(),
              f.qw.data(), f.vx.data(), f.vy.data(), f.vz.data(), f.state.data(), begin, end, dt,
              angle);
}

// ---------------------------------------------------------------- release

// Row i released as the game's rule does it (ReleaseListed), drawing from `rng`.
inline void ReleaseRow(FlatDirt& f, size_t i, Engine::Vec3 hit, DirtRandom& rng) {
    float dx = f.x[i] - hit.x, dy = f.y[i] - hit.y, dz = f.z[i] - hit.z;
    float d2 = dx * dx + dy * dy + dz * dz;
    Engine::Vec3 dir = d2 > 0 ? Engine::Vec3{dx, dy, dz} / std::sqrt(d2) : Engine::Vec3{0, 1, 0};
    float speed = 1.0f + 4.0f * rng.NextFloat();
    const Engine::Vec3 v = dir * speed;
    f.vx[i] = v.x;
    f.vy[i] = v.y;
    f.vz[i] = v.z;
    const Engine::Quat q = rng.NextRotation();
    f.qx[i] = q.x;
    f.qy[i] = q.y;
    f.qz[i] = q.z;
    f.qw[i] = q.w;
    f.state[i] = int32_t(EDirtState::Fall);
}

size_t ReleaseScalar(FlatDirt& f, size_t begin, size_t end, Engine::Vec3 hit) {
    DirtRandom rng;
    size_t released = 0;
    for (size_t i = begin; i < end; ++i) {
        const float dx = f.x[i] - hit.x, dy = f.y[i] - hit.y, dz = f.z[i] - hit.z;
        if (!(dx * dx + dy * dy + dz * dz < kRadiusSq) || f.state[i] != 0) continue;
        ReleaseRow(f, i, hit, rng);
        ++released;
    }
    return released;
}

// Eight rows a step: the distance test on the three position streams and the state test on the
// state stream, one mask; the rare rows in reach are released one by one, in row order.
FLAT_AVX2
unsigned ReachMask8(const float* __restrict x, const float* __restrict y, const float* __restrict z,
                    const int32_t* __restrict state, size_t i, Float8 hx, Float8 hy, Float8 hz,
                    Float8 r2) {
    const Float8 dx = Load8(x + i) - hx, dy = Load8(y + i) - hy, dz = Load8(z + i) - hz;
    const Int8 in = (dx * dx + dy * dy + dz * dz < r2) & (Load8(state + i) == 0);
    Float8 bits;
    std::memcpy(&bits, &in, sizeof bits);
#if defined(__x86_64__)
    return unsigned(__builtin_ia32_movmskps256(bits));
#else
    unsigned m = 0;
    for (int k = 0; k < 8; ++k) m |= unsigned(in[k] != 0) << k;
    return m;
#endif
}

FLAT_AVX2
size_t ReleaseFlat8(FlatDirt& f, size_t begin, size_t end, Engine::Vec3 hit) {
    DirtRandom rng;
    const Float8 hx = Float8{} + hit.x, hy = Float8{} + hit.y, hz = Float8{} + hit.z;
    const Float8 r2 = Float8{} + kRadiusSq;
    size_t released = 0, i = begin;
    for (; i + 8 <= end; i += 8) {
        unsigned m =
            ReachMask8(f.x.data(), f.y.data(), f.z.data(), f.state.data(), i, hx, hy, hz, r2);
        while (m) {
            ReleaseRow(f, i + size_t(__builtin_ctz(m)), hit, rng);
            m &= m - 1;
            ++released;
        }
    }
    for (; i < end; ++i) {
        const float dx = f.x[i] - hit.x, dy = f.y[i] - hit.y, dz = f.z[i] - hit.z;
        if (!(dx * dx + dy * dy + dz * dz < kRadiusSq) || f.state[i] != 0) continue;
        ReleaseRow(f, i, hit, rng);
        ++released;
    }
    return released;
}

size_t ReleaseFlat(FlatDirt& f, size_t begin, size_t end, Engine::Vec3 hit) {
    return HasAvx2() ? ReleaseFlat8(f, begin, end, hit) : ReleaseScalar(f, begin, end, hit);
}

// The hit of frame k of the check: it walks over the sphere, so every frame releases some.
Engine::Vec3 CheckHit(int k) {
    const float a = 0.37f * float(k);
    return {std::cos(a), 0.3f * std::sin(1.7f * a), std::sin(a)};
}

// 150 frames of motion and release, the flat loops against the scalar rule, bit for bit (each
// in one pass over all rows: the generator runs from its seed per pass). Asked once per run.
bool FlatLoopsMatchTheScalarRule() {
    static const bool match = [] {
        FlatDirt a(20003), b(20003);  // not a multiple of eight: the tails run too
        for (int k = 0; k < 150; ++k) {
            MoveScalar(a, 0, a.x.size(), kDt, kDt * kSpeed);
            MoveFlat(b, 0, b.x.size(), kDt, kDt * kSpeed);
            if (ReleaseScalar(a, 0, a.x.size(), CheckHit(k)) !=
                ReleaseFlat(b, 0, b.x.size(), CheckHit(k)))
                return false;
        }
        return a == b;
    }();
    return match;
}

template <class Body>
void FlatParallel(size_t n, int workers, Body body) {
    if (workers == 1) {
        body(size_t(0), n);
        return;
    }
    tbb::parallel_for(tbb::blocked_range<size_t>(0, n, 16384),
                      [&](const tbb::blocked_range<size_t>& r) { body(r.begin(), r.end()); });
}

void PerPiece(benchmark::State& state, size_t n) {
    state.counters["per_piece"] = benchmark::Counter(
        double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// ---------------------------------------------------------------- benchmarks

void BM_MoveFlat(benchmark::State& state) {
    if (!FlatLoopsMatchTheScalarRule()) return state.SkipWithError("not the scalar rule");
    const size_t n = size_t(state.range(0));
    const int workers = int(state.range(1));
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, size_t(workers));
    FlatDirt f(n);
    std::fill(f.state.begin(), f.state.end(), 0);  // all attached, as the jobs' benchmarks have it
    for (auto _ : state) {
        FlatParallel(n, workers, [&](size_t b, size_t e) { MoveFlat(f, b, e, kDt, kDt * kSpeed); });
        benchmark::ClobberMemory();
    }
    state.counters["avx2"] = HasAvx2();
    PerPiece(state, n);
}

// The jet on the sphere at (0, 0, 1), as BM_ReleaseJob: after the first frame the pieces in
// reach are falling and the steady state is the scan.
void BM_ReleaseFlat(benchmark::State& state) {
    if (!FlatLoopsMatchTheScalarRule()) return state.SkipWithError("not the scalar rule");
    const size_t n = size_t(state.range(0));
    const int workers = int(state.range(1));
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, size_t(workers));
    FlatDirt f(n);
    std::fill(f.state.begin(), f.state.end(), 0);
    for (auto _ : state) {
        FlatParallel(n, workers, [&](size_t b, size_t e) {
            benchmark::DoNotOptimize(ReleaseFlat(f, b, e, {0, 0, 1}));
        });
        benchmark::ClobberMemory();
    }
    state.counters["avx2"] = HasAvx2();
    PerPiece(state, n);
}

void FlatArgs(benchmark::internal::Benchmark* b) {
    for (int n : {10000, 100000, 1000000})
        for (int workers : {1, int(tbb::info::default_concurrency())}) b->Args({n, workers});
    b->Unit(benchmark::kMicrosecond)->UseRealTime();
}
BENCHMARK(BM_MoveFlat)->Apply(FlatArgs);
BENCHMARK(BM_ReleaseFlat)->Apply(FlatArgs);

// A read of four dense float streams of n values each, summed eight lanes at a time: what one
// core can read from memory when nothing else limits it.
FLAT_AVX2
float ReadFourStreams(const float* a, const float* b, const float* c, const float* d, size_t n) {
    Float8 s0{}, s1{}, s2{}, s3{};
    for (size_t i = 0; i + 8 <= n; i += 8) {
        s0 += Load8(a + i);
        s1 += Load8(b + i);
        s2 += Load8(c + i);
        s3 += Load8(d + i);
    }
    const Float8 s = s0 + s1 + s2 + s3;
    float total = 0;
    for (int k = 0; k < 8; ++k) total += s[k];
    return total;
}

double Median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// At 4M pieces (out of every cache), one thread, interleaved repetitions: the four-stream read,
// the game's release scan over positions and motion data laid out as the chunks hold them, and
// the flat loop's. Each as GB/s of the values it must read for the distance test (12 bytes per
// piece: the scan reads the rest only for the rows in reach), and as a share of the read's
// bandwidth; medians of the repetitions.
void BM_ReleaseScanAgainstReadProbe(benchmark::State& state) {
    if (!FlatLoopsMatchTheScalarRule()) return state.SkipWithError("not the scalar rule");
    const size_t n = size_t(state.range(0));
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, 1);
    std::vector<float> s0(n, 1.0f), s1(n, 2.0f), s2(n, 3.0f), s3(n, 4.0f);
    FlatDirt flat(n);
    std::fill(flat.state.begin(), flat.state.end(), 0);
    std::vector<Ecs::Position> pos(n);
    std::vector<Ecs::Rotation> rot(n, Ecs::Rotation{Engine::Quat::Identity()});
    std::vector<DirtMoveData> move(n);
    for (size_t i = 0; i < n; ++i) pos[i].Value = {flat.x[i], flat.y[i], flat.z[i]};
    const Engine::Vec3 hit{0, 0, 1};
    using Clock = std::chrono::steady_clock;
    auto seconds = [](auto body) {
        const auto t0 = Clock::now();
        body();
        return std::chrono::duration<double>(Clock::now() - t0).count();
    };
    std::vector<double> probe, game, flatScan;
    for (auto _ : state) {
        probe.push_back(seconds([&] {
            benchmark::DoNotOptimize(
                ReadFourStreams(s0.data(), s1.data(), s2.data(), s3.data(), n));
        }));
        game.push_back(seconds([&] {
            DirtRandom rng;
            size_t released = 0;
            ReleaseDirt(pos.data(), rot.data(), move.data(), int(n), 0, hit, kRadiusSq, rng,
                        [&](int) { ++released; });
            benchmark::DoNotOptimize(released);
        }));
        flatScan.push_back(
            seconds([&] { benchmark::DoNotOptimize(ReleaseFlat(flat, 0, n, hit)); }));
    }
    const double probeBps = 16.0 * double(n) / Median(probe);
    const double gameBps = 12.0 * double(n) / Median(game);
    const double flatBps = 12.0 * double(n) / Median(flatScan);
    state.counters["read4_GBps"] = probeBps * 1e-9;
    state.counters["scan_GBps"] = gameBps * 1e-9;
    state.counters["flat_GBps"] = flatBps * 1e-9;
    state.counters["scan_share"] = gameBps / probeBps;
    state.counters["flat_share"] = flatBps / probeBps;
}
BENCHMARK(BM_ReleaseScanAgainstReadProbe)
    ->Arg(4 * 1024 * 1024)
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
