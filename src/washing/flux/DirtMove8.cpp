#include "washing/flux/DirtKernels.h"

namespace GameLogic::Flux {

#if defined(__x86_64__)

namespace {
using Float8 = float __attribute__((vector_size(32)));

// The turn of eight attached rows, MoveDirtRow's operations lane by lane. The 24 position
// floats (x y z, eight times) are three loads, rearranged so that rows 0-3 sit in the low halves
// and rows 4-7 in the high halves, (x y z x | y z x y | z x y z) twice over (two blends and one
// swap of halves); AVX2's shuffles work within each half, so TurnDirt4's shuffles then gather
// the x and z lanes of all eight rows, which are turned on eight lanes and put back beside the
// untouched y values, and the halves are put back in row order. Each rotation vector holds two
// rows: q * rw plus q's halves swapped, (z w x y), times (-ry, ry, ry, -ry), as in
// TurnRotations4.
__attribute__((target("avx2"))) inline void TurnDirt8(float* __restrict f, float* __restrict r,
                                                      Float8 ry8, Float8 rw8, Float8 twoRy,
                                                      Float8 minusTwoRy, Float8 swapSign) {
    Float8 l0, l1, l2;
    std::memcpy(&l0, f, sizeof l0);
    std::memcpy(&l1, f + 8, sizeof l1);
    std::memcpy(&l2, f + 16, sizeof l2);
    const Float8 a = __builtin_shufflevector(l0, l1, 0, 1, 2, 3, 12, 13, 14, 15);
    const Float8 b = __builtin_shufflevector(l0, l2, 4, 5, 6, 7, 8, 9, 10, 11);
    const Float8 c = __builtin_shufflevector(l1, l2, 0, 1, 2, 3, 12, 13, 14, 15);
    // Per half, as TurnDirt4: xx = x0 x1 x2 ., zz = z0 z1 . ., then x and z of four rows.
    const Float8 xx = __builtin_shufflevector(a, b, 0, 3, 10, 10, 4, 7, 14, 14);
    const Float8 zz = __builtin_shufflevector(a, b, 2, 9, 2, 9, 6, 13, 6, 13);
    const Float8 x = __builtin_shufflevector(xx, c, 0, 1, 2, 9, 4, 5, 6, 13);
    const Float8 z = __builtin_shufflevector(zz, c, 0, 1, 8, 11, 4, 5, 12, 15);
    const Float8 tx = twoRy * z, tz = minusTwoRy * x;
    const Float8 nx = x + rw8 * tx + ry8 * tz;
    const Float8 nz = z + rw8 * tz - ry8 * tx;
    const Float8 xz01 = __builtin_shufflevector(nx, nz, 0, 8, 1, 9, 4, 12, 5, 13);
    const Float8 zx12 = __builtin_shufflevector(nz, nx, 1, 10, 1, 10, 5, 14, 5, 14);
    const Float8 zx23 = __builtin_shufflevector(nz, nx, 2, 11, 3, 3, 6, 15, 7, 7);
    const Float8 na = __builtin_shufflevector(xz01, a, 0, 9, 1, 2, 4, 13, 5, 6);
    const Float8 nb = __builtin_shufflevector(b, zx12, 0, 8, 9, 3, 4, 12, 13, 7);
    const Float8 nc = __builtin_shufflevector(zx23, c, 0, 1, 10, 3, 4, 5, 14, 7);
    // Back to row order: floats 0-7 are na.lo nb.lo, 8-15 nc.lo na.hi, 16-23 nb.hi nc.hi.
    l0 = __builtin_shufflevector(na, nb, 0, 1, 2, 3, 8, 9, 10, 11);
    l1 = __builtin_shufflevector(nc, na, 0, 1, 2, 3, 12, 13, 14, 15);
    l2 = __builtin_shufflevector(nb, nc, 4, 5, 6, 7, 12, 13, 14, 15);
    std::memcpy(f, &l0, sizeof l0);
    std::memcpy(f + 8, &l1, sizeof l1);
    std::memcpy(f + 16, &l2, sizeof l2);
    for (int k = 0; k < 4; ++k) {
        Float8 q;
        std::memcpy(&q, r + 8 * k, sizeof q);
        q = q * rw8 + __builtin_shufflevector(q, q, 2, 3, 0, 1, 6, 7, 4, 5) * swapSign;
        std::memcpy(r + 8 * k, &q, sizeof q);
    }
}

}  // namespace

// AVX2 without FMA: a multiply and an add stay two roundings, as in the four-row steps.
__attribute__((target("avx2"))) void MoveDirt8(Ecs::Position* __restrict pos,
                                               Ecs::Rotation* __restrict rot,
                                               DirtMoveData* __restrict move, int count,
                                               float deltaTime, float angle) {
    const float ry = std::sin(angle * 0.5f);
    const float rw = std::cos(angle * 0.5f);
    const Float8 ry8 = Float8{} + ry, rw8 = Float8{} + rw;
    const Float8 twoRy = Float8{} + 2.0f * ry, minusTwoRy = Float8{} + -2.0f * ry;
    const Float8 swapSign = {-ry, ry, ry, -ry, -ry, ry, ry, -ry};
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        uint32_t any = 0;
        for (int k = 0; k < 8; ++k) any |= static_cast<uint32_t>(move[i + k].DirtState);
        if (any != 0) {
            // Some row is not attached: the four-row steps, which sort out every mix.
            MoveDirt(pos + i, rot + i, move + i, 8, deltaTime, angle);
            continue;
        }
        TurnDirt8(reinterpret_cast<float*>(pos + i), reinterpret_cast<float*>(rot + i), ry8, rw8,
                  twoRy, minusTwoRy, swapSign);
    }
    MoveDirt(pos + i, rot + i, move + i, count - i, deltaTime, angle);
}

bool HasEightLaneMotion() {
    return HasEightLaneScan();  // the same AVX2
}

#else

bool HasEightLaneMotion() {
    return false;
}

void MoveDirt8(Ecs::Position* __restrict pos, Ecs::Rotation* __restrict rot,
               DirtMoveData* __restrict move, int count, float deltaTime, float angle) {
    MoveDirt(pos, rot, move, count, deltaTime, angle);
}

#endif

void MoveDirtFastest(Ecs::Position* __restrict pos, Ecs::Rotation* __restrict rot,
                     DirtMoveData* __restrict move, int count, float deltaTime, float angle) {
    if (HasEightLaneMotion()) return MoveDirt8(pos, rot, move, count, deltaTime, angle);
    MoveDirt(pos, rot, move, count, deltaTime, angle);
}

}  // namespace GameLogic::Flux
