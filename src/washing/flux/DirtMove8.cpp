#include "washing/flux/DirtKernels.h"

namespace GameLogic::Flux {

#if defined(__x86_64__)

namespace {
using Float8 = float __attribute__((vector_size(32)));
using Mask8 = int32_t __attribute__((vector_size(32)));

// One vector of position slots turned: `next` and `back` hold the slots two on and two back.
__attribute__((target("avx2"))) inline Float8 TurnSlots8(Float8 v, Float8 next, Float8 back,
                                                         Mask8 isX, Mask8 isZ, Float8 ry8,
                                                         Float8 rw8, Float8 twoRy,
                                                         Float8 minusTwoRy) {
    const Float8 x = isX ? v : back, z = isX ? next : v;
    const Float8 tx = twoRy * z, tz = minusTwoRy * x;
    const Float8 nx = x + rw8 * tx + ry8 * tz;
    const Float8 nz = z + rw8 * tz - ry8 * tx;
    return isX ? nx : (isZ ? nz : v);
}

// The turn of eight attached rows, MoveDirtRow's operations lane by lane. The 24 position
// floats (x y z, eight times) are three vectors; every x slot needs the z two slots on and
// every z slot the x two slots back, so each vector is paired with its neighbours shifted by
// two, the sums are taken for every lane and each slot keeps the one it asks for (y slots keep
// their value). Each rotation vector holds two rows: q * rw plus q's halves swapped, (z w x y),
// times (-ry, ry, ry, -ry), as in TurnRotations4.
__attribute__((target("avx2"))) inline void TurnDirt8(float* __restrict f, float* __restrict r,
                                                      Float8 ry8, Float8 rw8, Float8 twoRy,
                                                      Float8 minusTwoRy, Float8 swapSign) {
    Float8 a, b, c;
    std::memcpy(&a, f, sizeof a);
    std::memcpy(&b, f + 8, sizeof b);
    std::memcpy(&c, f + 16, sizeof c);
    // Slot k of the block at f[k + 2] (next) and f[k - 2] (back); lanes no slot reads are
    // filled with anything.
    const Float8 aNext = __builtin_shufflevector(a, b, 2, 3, 4, 5, 6, 7, 8, 9);
    const Float8 bNext = __builtin_shufflevector(b, c, 2, 3, 4, 5, 6, 7, 8, 9);
    const Float8 cNext = __builtin_shufflevector(c, c, 2, 3, 4, 5, 6, 7, 0, 0);
    const Float8 aBack = __builtin_shufflevector(a, a, 0, 0, 0, 1, 2, 3, 4, 5);
    const Float8 bBack = __builtin_shufflevector(a, b, 6, 7, 8, 9, 10, 11, 12, 13);
    const Float8 cBack = __builtin_shufflevector(b, c, 6, 7, 8, 9, 10, 11, 12, 13);
    // Which slot each lane is: floats 0-7, 8-15 and 16-23 of x y z x y z ...
    const Mask8 aIsX = {-1, 0, 0, -1, 0, 0, -1, 0}, aIsZ = {0, 0, -1, 0, 0, -1, 0, 0};
    const Mask8 bIsX = {0, -1, 0, 0, -1, 0, 0, -1}, bIsZ = {-1, 0, 0, -1, 0, 0, -1, 0};
    const Mask8 cIsX = {0, 0, -1, 0, 0, -1, 0, 0}, cIsZ = {0, -1, 0, 0, -1, 0, 0, -1};
    a = TurnSlots8(a, aNext, aBack, aIsX, aIsZ, ry8, rw8, twoRy, minusTwoRy);
    b = TurnSlots8(b, bNext, bBack, bIsX, bIsZ, ry8, rw8, twoRy, minusTwoRy);
    c = TurnSlots8(c, cNext, cBack, cIsX, cIsZ, ry8, rw8, twoRy, minusTwoRy);
    std::memcpy(f, &a, sizeof a);
    std::memcpy(f + 8, &b, sizeof b);
    std::memcpy(f + 16, &c, sizeof c);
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
