#include "washing/flux/DirtKernels.h"

namespace GameLogic::Flux {

#if defined(__x86_64__)

namespace {
using Float8 = float __attribute__((vector_size(32)));
using Mask8 = int32_t __attribute__((vector_size(32)));
}  // namespace

bool HasEightLaneScan() {
    // Asked once: the answer cannot change while the program runs. __builtin_cpu_init makes the
    // answer right even if the first call comes from a static initialiser.
    static const bool eight = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return eight;
}

// AVX2 without FMA: a multiply and an add stay two roundings, as in the four-lane scan.
__attribute__((target("avx2"))) int ListInReach8(const Ecs::Position* __restrict block, int rows,
                                                 Engine::Vec3 hit, float radiusSq,
                                                 uint16_t* __restrict inReach) {
    const Float8 hx = {hit.x, hit.x, hit.x, hit.x, hit.x, hit.x, hit.x, hit.x};
    const Float8 hy = {hit.y, hit.y, hit.y, hit.y, hit.y, hit.y, hit.y, hit.y};
    const Float8 hz = {hit.z, hit.z, hit.z, hit.z, hit.z, hit.z, hit.z, hit.z};
    const Float8 r2 = {radiusSq, radiusSq, radiusSq, radiusSq,
                       radiusSq, radiusSq, radiusSq, radiusSq};
    uint16_t* out = inReach;
    Rows8 first = {0, 0, 0, 0, 0, 0, 0, 0};
    const Rows8 eight = {8, 8, 8, 8, 8, 8, 8, 8};
    const int groups = rows & ~7;
    for (const Ecs::Position *p = block, *end = block + groups; p != end; p += 8) {
        // Rows 0-3 in the low halves, rows 4-7 in the high halves: (x y z x | y z x y | z x y z)
        // twice over. AVX2's shuffles work within each half, so InReach4's five shuffles
        // deinterleave both halves at once.
        const float* f = reinterpret_cast<const float*>(p);  // Position is three packed floats
        Float4 a0, b0, c0, a1, b1, c1;
        std::memcpy(&a0, f, sizeof a0);
        std::memcpy(&b0, f + 4, sizeof b0);
        std::memcpy(&c0, f + 8, sizeof c0);
        std::memcpy(&a1, f + 12, sizeof a1);
        std::memcpy(&b1, f + 16, sizeof b1);
        std::memcpy(&c1, f + 20, sizeof c1);
        const Float8 a = __builtin_shufflevector(a0, a1, 0, 1, 2, 3, 4, 5, 6, 7);
        const Float8 b = __builtin_shufflevector(b0, b1, 0, 1, 2, 3, 4, 5, 6, 7);
        const Float8 c = __builtin_shufflevector(c0, c1, 0, 1, 2, 3, 4, 5, 6, 7);
        const Float8 yz01 = __builtin_shufflevector(a, b, 1, 2, 8, 9, 5, 6, 12, 13);
        const Float8 xy23 = __builtin_shufflevector(b, c, 2, 3, 9, 10, 6, 7, 13, 14);
        const Float8 x = __builtin_shufflevector(a, xy23, 0, 3, 8, 10, 4, 7, 12, 14);
        const Float8 y = __builtin_shufflevector(yz01, xy23, 0, 2, 9, 11, 4, 6, 13, 15);
        const Float8 z = __builtin_shufflevector(yz01, c, 1, 3, 8, 11, 5, 7, 12, 15);
        const Float8 dx = x - hx, dy = y - hy, dz = z - hz;
        const Mask8 inside = dx * dx + dy * dy + dz * dz < r2;
        Float8 bits;
        std::memcpy(&bits, &inside, sizeof bits);
        out = AppendInReach(out, static_cast<unsigned>(__builtin_ia32_movmskps256(bits)), first);
        first += eight;
    }
    return ListRestInReach(block, groups, rows, hit, radiusSq, inReach, int(out - inReach));
}

#else

bool HasEightLaneScan() {
    return false;
}

int ListInReach8(const Ecs::Position* __restrict block, int rows, Engine::Vec3 hit, float radiusSq,
                 uint16_t* __restrict inReach) {
    return ListInReach(block, rows, hit, radiusSq, inReach);
}

#endif

int ListInReachFastest(const Ecs::Position* __restrict block, int rows, Engine::Vec3 hit,
                       float radiusSq, uint16_t* __restrict inReach) {
    if (HasEightLaneScan()) return ListInReach8(block, rows, hit, radiusSq, inReach);
    return ListInReach(block, rows, hit, radiusSq, inReach);
}

}  // namespace GameLogic::Flux
