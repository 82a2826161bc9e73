#pragma once
// The per-piece work of the motion and cleaning jobs, as loops over one chunk's arrays. Plain
// data in, plain data out: no allocation, no locks, no shared objects, restrict pointers so the
// compiler may keep values in registers across the stores.

#include <cmath>
#include <cstdint>
#include <cstring>

#include "ecs/Transforms.h"
#include "engine/render/RenderTypes.h"
#include "washing/flux/FluxComponents.h"

namespace GameLogic::Flux {

inline constexpr float kGravityY = -9.8f;
inline constexpr float kFallFloorY = -5.0f;
inline constexpr uint32_t kCleanSeed = 0x510E7D31u;

// 32-bit xorshift; draws uniform floats in [0, 1) from the top 23 bits of the state.
struct DirtRandom {
    uint32_t state = kCleanSeed;

    float NextFloat() {
        uint32_t s = state;
        uint32_t bits = 0x3F800000u | (s >> 9);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        state = s;
        return f - 1.0f;
    }

    // A uniformly random unit quaternion from three draws, with w >= 0.
    Engine::Quat NextRotation() {
        float a = NextFloat(), b = NextFloat(), c = NextFloat();
        float theta = 2.0f * Engine::kPi * a;
        float rho = 2.0f * Engine::kPi * b;
        float i = std::sqrt(1.0f - c);
        float j = std::sqrt(c);
        Engine::Quat q{i * std::sin(theta), i * std::cos(theta), j * std::sin(rho),
                       j * std::cos(rho)};
        if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
        return q;
    }
};

// Four floats and four lane masks as the compiler's generic vectors (SSE on x86-64, NEON on ARM;
// plain scalar code where there is neither).
using Float4 = float __attribute__((vector_size(16)));
using Mask4 = int32_t __attribute__((vector_size(16)));

// Motion of one row: an attached piece turns by the angle whose half has sine `ry` and cosine
// `rw` about the world's +Y axis through the origin, a falling one integrates gravity (`dv`, the
// velocity change of one step) and stops below the floor; the rest stay as they are.
inline void MoveDirtRow(Ecs::Position& pos, Ecs::Rotation& rot, DirtMoveData& move, float deltaTime,
                        float ry, float rw, float dv) {
    const EDirtState state = move.DirtState;
    if (state == EDirtState::Attach) {
        // p' = p + w t + u x t with u = (0, ry, 0), t = 2 (u x p).
        Engine::Vec3 p = pos.Value;
        float tx = 2.0f * ry * p.z;
        float tz = -2.0f * ry * p.x;
        pos.Value = {p.x + rw * tx + ry * tz, p.y, p.z + rw * tz - ry * tx};
        // q' = q * r with r = (0, ry, 0, rw).
        Engine::Quat q = rot.Value;
        rot.Value = {q.x * rw - q.z * ry, q.y * rw + q.w * ry, q.z * rw + q.x * ry,
                     q.w * rw - q.y * ry};
    } else if (state == EDirtState::Fall) {
        Engine::Vec3 v = move.Velocity;
        v.y += dv;
        move.Velocity = v;
        Engine::Vec3 p = pos.Value;
        p = {p.x + v.x * deltaTime, p.y + v.y * deltaTime, p.z + v.z * deltaTime};
        pos.Value = p;
        if (p.y < kFallFloorY) move.DirtState = EDirtState::FallComplete;
    }
}

// The rotations of four rows turned, q * rw plus q's halves swapped, (z w x y), times
// (-ry, ry, ry, -ry): every row, or with kSome only the rows whose lane of `turns` is set.
template <bool kSome>
inline void TurnRotations4(Ecs::Rotation* __restrict rot, Float4 rw4, Float4 swapSign,
                           Mask4 turns) {
    float* r = reinterpret_cast<float*>(rot);  // Rotation is four packed floats
    const Mask4 rowTurns[4] = {__builtin_shufflevector(turns, turns, 0, 0, 0, 0),
                               __builtin_shufflevector(turns, turns, 1, 1, 1, 1),
                               __builtin_shufflevector(turns, turns, 2, 2, 2, 2),
                               __builtin_shufflevector(turns, turns, 3, 3, 3, 3)};
    for (int k = 0; k < 4; ++k) {
        Float4 q;
        std::memcpy(&q, r + 4 * k, sizeof q);
        const Float4 turned = q * rw4 + __builtin_shufflevector(q, q, 2, 3, 0, 1) * swapSign;
        if constexpr (kSome)
            q = rowTurns[k] ? turned : q;
        else
            q = turned;
        std::memcpy(r + 4 * k, &q, sizeof q);
    }
}

// The turn of four attached rows at once, MoveDirtRow's arithmetic lane by lane (the same
// operations in the same order; a - c * d is a + c * (-d) exactly), so both agree bit for bit.
// The four positions (x y z x | y z x y | z x y z) are loaded as three vectors, their x and z
// lanes gathered, turned and put back; y stays. Each rotation is one vector: q * rw plus q's
// halves swapped, (z w x y), times (-ry, ry, ry, -ry).
// With kSome, only the rows whose lane of `turns` is set turn (attached rows among parked and
// fallen ones, none falling); the others keep their values, selected lane by lane.
template <bool kSome = false>
inline void TurnDirt4(Ecs::Position* __restrict pos, Ecs::Rotation* __restrict rot, Float4 ry4,
                      Float4 rw4, Float4 twoRy, Float4 minusTwoRy, Float4 swapSign,
                      Mask4 turns = Mask4{}) {
    float* f = reinterpret_cast<float*>(pos);  // Position is three packed floats
    Float4 a, b, c;
    std::memcpy(&a, f, sizeof a);
    std::memcpy(&b, f + 4, sizeof b);
    std::memcpy(&c, f + 8, sizeof c);
    const Float4 xx = __builtin_shufflevector(a, b, 0, 3, 6, 6);  // x0 x1 x2 .
    const Float4 zz = __builtin_shufflevector(a, b, 2, 5, 2, 5);  // z0 z1 . .
    const Float4 x = __builtin_shufflevector(xx, c, 0, 1, 2, 5);  // x0 x1 x2 x3
    const Float4 z = __builtin_shufflevector(zz, c, 0, 1, 4, 7);  // z0 z1 z2 z3
    const Float4 tx = twoRy * z, tz = minusTwoRy * x;
    Float4 nx = x + rw4 * tx + ry4 * tz;
    Float4 nz = z + rw4 * tz - ry4 * tx;
    if constexpr (kSome) {
        nx = turns ? nx : x;
        nz = turns ? nz : z;
    }
    const Float4 xz01 = __builtin_shufflevector(nx, nz, 0, 4, 1, 5);  // x0 z0 x1 z1
    const Float4 zx12 = __builtin_shufflevector(nz, nx, 1, 6, 1, 6);  // z1 x2 z1 x2
    const Float4 zx23 = __builtin_shufflevector(nz, nx, 2, 7, 3, 3);  // z2 x3 z3 z3
    a = __builtin_shufflevector(xz01, a, 0, 5, 1, 2);                 // x0 y0 z0 x1
    b = __builtin_shufflevector(b, zx12, 0, 4, 5, 3);                 // y1 z1 x2 y2
    c = __builtin_shufflevector(zx23, c, 0, 1, 6, 3);                 // z2 x3 y3 z3
    std::memcpy(f, &a, sizeof a);
    std::memcpy(f + 4, &b, sizeof b);
    std::memcpy(f + 8, &c, sizeof c);
    TurnRotations4<kSome>(rot, rw4, swapSign, turns);
}

// Motion of four rows in any mix of states, MoveDirtRow's arithmetic lane by lane: every lane is
// both turned and fallen, and each row keeps the result its state asks for (a select changes no
// value, so this agrees bit for bit with the row rule). Once pieces are washed off, released and
// attached rows lie interleaved all over the chunks; a branch per row there mispredicts about
// every other time, which costs more than doing both sums. The velocities and states are written
// back only when one of the four falls.
inline void MoveDirtMixed4(Ecs::Position* __restrict pos, Ecs::Rotation* __restrict rot,
                           DirtMoveData* __restrict move, Float4 ry4, Float4 rw4, Float4 twoRy,
                           Float4 minusTwoRy, Float4 swapSign, Float4 dt4, Float4 dv4) {
    // Everything stays in registers: lanes are moved by shuffles only, since a vector loaded
    // from scalar stores (or the reverse) stalls on the store-to-load forwarding.
    // The four DirtMoveData rows (state vx vy vz) as columns: s, vx, vy, vz lanes.
    float* mv = reinterpret_cast<float*>(move);  // DirtMoveData is four 32-bit words
    Float4 m0, m1, m2, m3;
    std::memcpy(&m0, mv, sizeof m0);
    std::memcpy(&m1, mv + 4, sizeof m1);
    std::memcpy(&m2, mv + 8, sizeof m2);
    std::memcpy(&m3, mv + 12, sizeof m3);
    const Float4 t01lo = __builtin_shufflevector(m0, m1, 0, 4, 1, 5);  // s0 s1 vx0 vx1
    const Float4 t23lo = __builtin_shufflevector(m2, m3, 0, 4, 1, 5);  // s2 s3 vx2 vx3
    const Float4 t01hi = __builtin_shufflevector(m0, m1, 2, 6, 3, 7);  // vy0 vy1 vz0 vz1
    const Float4 t23hi = __builtin_shufflevector(m2, m3, 2, 6, 3, 7);  // vy2 vy3 vz2 vz3
    const Float4 sBits = __builtin_shufflevector(t01lo, t23lo, 0, 1, 4, 5);
    const Float4 vx = __builtin_shufflevector(t01lo, t23lo, 2, 3, 6, 7);
    const Float4 vy = __builtin_shufflevector(t01hi, t23hi, 0, 1, 4, 5);
    const Float4 vz = __builtin_shufflevector(t01hi, t23hi, 2, 3, 6, 7);
    Mask4 state;
    std::memcpy(&state, &sBits, sizeof state);
    const Mask4 attach = state == 0;
    const Mask4 fall = state == 1;

    // The positions (x y z x | y z x y | z x y z) as x, y and z lanes, as in InReach4.
    float* f = reinterpret_cast<float*>(pos);  // Position is three packed floats
    Float4 a, b, c;
    std::memcpy(&a, f, sizeof a);
    std::memcpy(&b, f + 4, sizeof b);
    std::memcpy(&c, f + 8, sizeof c);
    const Float4 x =
        __builtin_shufflevector(a, __builtin_shufflevector(b, c, 2, 2, 5, 5), 0, 3, 4, 6);
    const Float4 y = __builtin_shufflevector(__builtin_shufflevector(a, b, 1, 1, 4, 4),
                                             __builtin_shufflevector(b, c, 3, 3, 6, 6), 0, 2, 4, 6);
    const Float4 z = __builtin_shufflevector(__builtin_shufflevector(a, b, 2, 2, 5, 5),
                                             __builtin_shufflevector(c, c, 0, 0, 7, 7), 0, 2, 4, 6);

    // Turned, as TurnDirt4.
    const Float4 tx = twoRy * z, tz = minusTwoRy * x;
    const Float4 turnX = x + rw4 * tx + ry4 * tz;
    const Float4 turnZ = z + rw4 * tz - ry4 * tx;
    // Fallen, as MoveDirtRow: the velocity first, then the step with it.
    const Float4 fallVy = vy + dv4;
    const Float4 fallX = x + vx * dt4;
    const Float4 fallY = y + fallVy * dt4;
    const Float4 fallZ = z + vz * dt4;

    const Float4 nx = attach ? turnX : (fall ? fallX : x);
    const Float4 ny = fall ? fallY : y;
    const Float4 nz = attach ? turnZ : (fall ? fallZ : z);
    // Back to x y z x | y z x y | z x y z: interleaves, then one two-from-each shuffle per
    // vector (SSE's unpcklps/unpckhps and shufps).
    const Float4 xy01 = __builtin_shufflevector(nx, ny, 0, 4, 1, 5);  // x0 y0 x1 y1
    const Float4 xy23 = __builtin_shufflevector(nx, ny, 2, 6, 3, 7);  // x2 y2 x3 y3
    const Float4 yz01 = __builtin_shufflevector(ny, nz, 0, 4, 1, 5);  // y0 z0 y1 z1
    const Float4 yz23 = __builtin_shufflevector(ny, nz, 2, 6, 3, 7);  // y2 z2 y3 z3
    const Float4 zx01 = __builtin_shufflevector(nz, nx, 0, 4, 1, 5);  // z0 x0 z1 x1
    const Float4 zx23 = __builtin_shufflevector(nz, nx, 2, 6, 3, 7);  // z2 x2 z3 x3
    a = __builtin_shufflevector(xy01, zx01, 0, 1, 4, 7);              // x0 y0 z0 x1
    b = __builtin_shufflevector(yz01, xy23, 2, 3, 4, 5);              // y1 z1 x2 y2
    c = __builtin_shufflevector(zx23, yz23, 0, 3, 6, 7);              // z2 x3 y3 z3
    std::memcpy(f, &a, sizeof a);
    std::memcpy(f + 4, &b, sizeof b);
    std::memcpy(f + 8, &c, sizeof c);

    // Rotations: row k turns when lane k of `attach` is set.
    TurnRotations4<true>(rot, rw4, swapSign, attach);

    uint64_t fallLanes[2];
    std::memcpy(fallLanes, &fall, sizeof fallLanes);
    if ((fallLanes[0] | fallLanes[1]) == 0) return;
    const Float4 floorY = {kFallFloorY, kFallFloorY, kFallFloorY, kFallFloorY};
    const Mask4 landed = fall & (fallY < floorY);
    const Mask4 complete = {int32_t(EDirtState::FallComplete), int32_t(EDirtState::FallComplete),
                            int32_t(EDirtState::FallComplete), int32_t(EDirtState::FallComplete)};
    const Mask4 newState = landed ? complete : state;
    Float4 st;
    std::memcpy(&st, &newState, sizeof st);
    const Float4 nvy = fall ? fallVy : vy;
    // Back to rows: (state vx vy vz) each.
    const Float4 sv01 = __builtin_shufflevector(st, vx, 0, 4, 1, 5);    // s0 vx0 s1 vx1
    const Float4 vyz01 = __builtin_shufflevector(nvy, vz, 0, 4, 1, 5);  // vy0 vz0 vy1 vz1
    const Float4 sv23 = __builtin_shufflevector(st, vx, 2, 6, 3, 7);    // s2 vx2 s3 vx3
    const Float4 vyz23 = __builtin_shufflevector(nvy, vz, 2, 6, 3, 7);  // vy2 vz2 vy3 vz3
    m0 = __builtin_shufflevector(sv01, vyz01, 0, 1, 4, 5);
    m1 = __builtin_shufflevector(sv01, vyz01, 2, 3, 6, 7);
    m2 = __builtin_shufflevector(sv23, vyz23, 0, 1, 4, 5);
    m3 = __builtin_shufflevector(sv23, vyz23, 2, 3, 6, 7);
    std::memcpy(mv, &m0, sizeof m0);
    std::memcpy(mv + 4, &m1, sizeof m1);
    std::memcpy(mv + 8, &m2, sizeof m2);
    std::memcpy(mv + 12, &m3, sizeof m3);
}

// Motion of one chunk: MoveDirtRow for every row. While a level is played nearly every piece is
// attached, so four rows that are all attached turn together on vectors (TurnDirt4); four rows
// none of which moves are skipped; attached rows among washed-off ones that have landed turn
// with a select (TurnDirt4<true>); four with a falling row go through MoveDirtMixed4.
inline void MoveDirt(Ecs::Position* __restrict pos, Ecs::Rotation* __restrict rot,
                     DirtMoveData* __restrict move, int count, float deltaTime, float angle) {
    const float ry = std::sin(angle * 0.5f);
    const float rw = std::cos(angle * 0.5f);
    const float dv = kGravityY * deltaTime;
    const Float4 ry4 = {ry, ry, ry, ry}, rw4 = {rw, rw, rw, rw};
    const Float4 twoRy = {2.0f * ry, 2.0f * ry, 2.0f * ry, 2.0f * ry};
    const Float4 minusTwoRy = {-2.0f * ry, -2.0f * ry, -2.0f * ry, -2.0f * ry};
    const Float4 swapSign = {-ry, ry, ry, -ry};
    const Float4 dt4 = {deltaTime, deltaTime, deltaTime, deltaTime}, dv4 = {dv, dv, dv, dv};
    static_assert(static_cast<int32_t>(EDirtState::Attach) == 0 &&
                  static_cast<int32_t>(EDirtState::Fall) == 1);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const uint32_t s0 = static_cast<uint32_t>(move[i].DirtState);
        const uint32_t s1 = static_cast<uint32_t>(move[i + 1].DirtState);
        const uint32_t s2 = static_cast<uint32_t>(move[i + 2].DirtState);
        const uint32_t s3 = static_cast<uint32_t>(move[i + 3].DirtState);
        if ((s0 | s1 | s2 | s3) == 0) {
            TurnDirt4(pos + i, rot + i, ry4, rw4, twoRy, minusTwoRy, swapSign);
            continue;
        }
        // Bitwise, not short-circuit tests below: one branch each, since in a partly washed
        // level the states of neighbouring rows are close to random and a branch on them
        // mispredicts about every other time.
        // Parked and fallen rows (states above Fall) do not move.
        if ((s0 > 1) & (s1 > 1) & (s2 > 1) & (s3 > 1)) continue;
        // Attached rows among parked and fallen ones, none falling: the turn alone, selected.
        if (((s0 == 1) | (s1 == 1) | (s2 == 1) | (s3 == 1)) == 0) {
            const Mask4 turns = {-int32_t(s0 == 0), -int32_t(s1 == 0), -int32_t(s2 == 0),
                                 -int32_t(s3 == 0)};
            TurnDirt4<true>(pos + i, rot + i, ry4, rw4, twoRy, minusTwoRy, swapSign, turns);
            continue;
        }
        MoveDirtMixed4(pos + i, rot + i, move + i, ry4, rw4, twoRy, minusTwoRy, swapSign, dt4, dv4);
    }
    for (; i < count; ++i) MoveDirtRow(pos[i], rot[i], move[i], deltaTime, ry, rw, dv);
}

// MoveDirt eight rows a step on 256-bit vectors where HasEightLaneMotion() holds (an x86-64
// processor with AVX2; built for AVX2 on its own and picked while running, like the scan): runs
// of eight attached rows, the common case while a level is played, turn in one step; any other
// eight rows take MoveDirt's four-row steps. The same operations lane by lane, so the rows agree
// bit for bit with MoveDirt's. Defined in DirtMove8.cpp.
bool HasEightLaneMotion();
void MoveDirt8(Ecs::Position* __restrict pos, Ecs::Rotation* __restrict rot,
               DirtMoveData* __restrict move, int count, float deltaTime, float angle);
// MoveDirt8 where the processor has it, MoveDirt elsewhere.
void MoveDirtFastest(Ecs::Position* __restrict pos, Ecs::Rotation* __restrict rot,
                     DirtMoveData* __restrict move, int count, float deltaTime, float angle);

// The squared distance of a position to the hit point, as the release rule compares it.
inline float HitDistanceSq(Engine::Vec3 p, Engine::Vec3 hit) {
    float dx = p.x - hit.x, dy = p.y - hit.y, dz = p.z - hit.z;
    return dx * dx + dy * dy + dz * dz;
}

// The release rule's distance test for rows p[0..3] at once: lane k is all ones when row k is
// closer than sqrt(radiusSq). The four positions (x y z x | y z x y | z x y z) are loaded as three
// vectors and deinterleaved into x, y and z lanes; the arithmetic is HitDistanceSq's, lane by lane,
// so the test agrees bit for bit with the scalar one.
inline Mask4 InReach4(const Ecs::Position* p, Float4 hx, Float4 hy, Float4 hz, Float4 radiusSq) {
    const float* f = reinterpret_cast<const float*>(p);  // Position is three packed floats
    Float4 a, b, c;
    std::memcpy(&a, f, sizeof a);
    std::memcpy(&b, f + 4, sizeof b);
    std::memcpy(&c, f + 8, sizeof c);
    // Five shuffles, each taking its first two lanes from one vector and its last two from the
    // other: the form one SSE shufps (or two NEON moves) carries out. Two intermediates hold the
    // lanes that x, y and z need from the middle of the rows.
    const Float4 yz01 = __builtin_shufflevector(a, b, 1, 2, 4, 5);  // y0 z0 y1 z1
    const Float4 xy23 = __builtin_shufflevector(b, c, 2, 3, 5, 6);  // x2 y2 x3 y3
    const Float4 x = __builtin_shufflevector(a, xy23, 0, 3, 4, 6);  // x0 x1 x2 x3
    const Float4 y = __builtin_shufflevector(yz01, xy23, 0, 2, 5, 7);
    const Float4 z = __builtin_shufflevector(yz01, c, 1, 3, 4, 7);
    const Float4 dx = x - hx, dy = y - hy, dz = z - hz;
    return dx * dx + dy * dy + dz * dz < radiusSq;
}

// The lanes of a lane mask as the low four bits of a number, lane k in bit k: in plain vector
// operations, and (LaneBits4) in one instruction where the target has one.
inline unsigned LaneBits4Portable(Mask4 m) {
    const Mask4 bits = m & Mask4{1, 2, 4, 8};
    return unsigned(bits[0] | bits[1] | bits[2] | bits[3]);
}
inline unsigned LaneBits4(Mask4 m) {
#if defined(__SSE__)
    Float4 f;
    std::memcpy(&f, &m, sizeof f);
    return unsigned(__builtin_ia32_movmskps(f));  // SSE is part of every x86-64
#else
    return LaneBits4Portable(m);
#endif
}

// Eight row numbers as one vector, so that a list of up to eight rows is written with one store.
using Rows8 = uint16_t __attribute__((vector_size(16)));

// For every set of eight lanes (bit k for lane k) the set lanes in ascending order, then zeros,
// and how many there are: the compress step of the release scan as one lookup.
struct LaneLists {
    alignas(16) uint16_t lanes[256][8];
    uint8_t count[256];
};
inline constexpr LaneLists MakeLaneLists() {
    LaneLists t{};
    for (int set = 0; set < 256; ++set) {
        int n = 0;
        for (int lane = 0; lane < 8; ++lane)
            if (set >> lane & 1) t.lanes[set][n++] = uint16_t(lane);
        t.count[set] = uint8_t(n);
    }
    return t;
}
inline constexpr LaneLists kLaneLists = MakeLaneLists();

// The two ends of the list step, shared by its forms. AppendInReach lists the rows of a group of
// eight whose lanes in reach are the bits of `near`, `first` holding the group's first row in
// every lane: one lookup and one store, and the list grows by their count. ListRestInReach lists
// rows `from` to `rows` (a block's last, fewer than eight) one by one after the `found` before
// them, and answers the list's length.
inline uint16_t* AppendInReach(uint16_t* __restrict out, unsigned near, Rows8 first) {
    Rows8 list;
    std::memcpy(&list, kLaneLists.lanes[near], sizeof list);
    list += first;
    std::memcpy(out, &list, sizeof list);
    return out + kLaneLists.count[near];
}
inline int ListRestInReach(const Ecs::Position* __restrict block, int from, int rows,
                           Engine::Vec3 hit, float radiusSq, uint16_t* __restrict inReach,
                           int found) {
    for (int i = from; i < rows; ++i) {
        inReach[found] = uint16_t(i);
        found += int(HitDistanceSq(block[i].Value, hit) < radiusSq);
    }
    return found;
}

// The rows of one block closer to `hit` than sqrt(radiusSq), in ascending order, written to
// `inReach` (room for `rows` entries, rows <= 65,536); returns how many. Eight rows at a time on
// vectors (InReach4), listed without a branch: the eight lanes' bits pick from a table the rows in
// reach, which are stored at the end of the list with one store (the entries after them are
// overwritten by the next store or ignored), and the list grows by their count. A branch on "any
// of the eight in reach" goes at random for a few percent of the groups, and measured here each
// misprediction costs about three times as much once the positions come from L3 (a million
// pieces) as from L2 (100,000): the branchy scan lost its lead over the scalar compress there.
inline int ListInReach(const Ecs::Position* __restrict block, int rows, Engine::Vec3 hit,
                       float radiusSq, uint16_t* __restrict inReach) {
    const Float4 hx = {hit.x, hit.x, hit.x, hit.x}, hy = {hit.y, hit.y, hit.y, hit.y},
                 hz = {hit.z, hit.z, hit.z, hit.z};
    const Float4 r2 = {radiusSq, radiusSq, radiusSq, radiusSq};
    // The list for a group of eight rows is stored at `out`, which is never ahead of the group's
    // first row, so its eight entries stay below the group's end: within the block.
    uint16_t* out = inReach;
    Rows8 first = {0, 0, 0, 0, 0, 0, 0, 0};
    const Rows8 eight = {8, 8, 8, 8, 8, 8, 8, 8};
    const int groups = rows & ~7;
    for (const Ecs::Position *p = block, *end = block + groups; p != end; p += 8) {
        const unsigned near = LaneBits4(InReach4(p, hx, hy, hz, r2)) |
                              LaneBits4(InReach4(p + 4, hx, hy, hz, r2)) << 4;
        out = AppendInReach(out, near, first);
        first += eight;
    }
    return ListRestInReach(block, groups, rows, hit, radiusSq, inReach, int(out - inReach));
}

// ListInReach's list, eight rows per step on 256-bit vectors: the same arithmetic lane by lane
// and the same table, so the lists agree entry for entry. Only where HasEightLaneScan() holds
// (an x86-64 processor with AVX2); the build targets plain x86-64, so this one function is built
// for AVX2 on its own and picked while running. Defined in DirtScan.cpp.
bool HasEightLaneScan();
int ListInReach8(const Ecs::Position* __restrict block, int rows, Engine::Vec3 hit, float radiusSq,
                 uint16_t* __restrict inReach);

// ListInReach8 where the processor has it, ListInReach elsewhere.
int ListInReachFastest(const Ecs::Position* __restrict block, int rows, Engine::Vec3 hit,
                       float radiusSq, uint16_t* __restrict inReach);

// The release of the listed rows `base + inReach[0..found)` that are still attached, in list
// order.
template <class Report>
inline void ReleaseListed(const Ecs::Position* __restrict pos, Ecs::Rotation* __restrict rot,
                          DirtMoveData* __restrict move, int base, const uint16_t* inReach,
                          int found, int firstIndex, Engine::Vec3 hit, DirtRandom& rng,
                          Report& report) {
    for (int k = 0; k < found; ++k) {
        const int row = base + inReach[k];
        if (move[row].DirtState != EDirtState::Attach) continue;
        Engine::Vec3 p = pos[row].Value;
        float dx = p.x - hit.x, dy = p.y - hit.y, dz = p.z - hit.z;
        float d2 = dx * dx + dy * dy + dz * dz;
        // A piece exactly on the hit point has no "away"; it flies straight up.
        Engine::Vec3 dir =
            d2 > 0 ? Engine::Vec3{dx, dy, dz} / std::sqrt(d2) : Engine::Vec3{0, 1, 0};
        float speed = 1.0f + 4.0f * rng.NextFloat();
        move[row].Velocity = dir * speed;
        rot[row].Value = rng.NextRotation();
        move[row].DirtState = EDirtState::Fall;
        report(firstIndex + row);
    }
}

// Release pass of one chunk: every attached piece closer to `hit` than sqrt(radiusSq) is flung
// away from it with a random speed in [1, 5) and a random rotation, set falling, and reported
// with its query index. `rng` is the chunk's generator (started at kCleanSeed every frame).
//
// Almost every piece is out of reach, so the work runs in two steps per block of rows: the
// distance test over the positions alone lists the rows in reach (ListInReach), then the listed
// rows are released in ascending order, which keeps the generator's draws in the same order as
// one pass would. The release of a block reads the state of every listed row, scattered over
// the chunk: when the chunk is not in cache (a big world, the release without the motion in front
// of it) each of those reads waits for memory. So the states of a block's list are fetched ahead
// while the next block is scanned, and the block is released after that scan. The scan reads
// only the positions, which the release does not write, so the order of the releases, and with
// it every value, is that of scanning and releasing block by block.
template <class Report>
inline void ReleaseDirt(const Ecs::Position* __restrict pos, Ecs::Rotation* __restrict rot,
                        DirtMoveData* __restrict move, int count, int firstIndex, Engine::Vec3 hit,
                        float radiusSq, DirtRandom& rng, Report&& report) {
    constexpr int kBlock = 1024;
    uint16_t lists[2][kBlock];
    int pendingBase = 0, pendingFound = 0;
    const uint16_t* pending = nullptr;
    for (int base = 0, b = 0; base < count; base += kBlock, b ^= 1) {
        const int rows = count - base < kBlock ? count - base : kBlock;
        const int found = ListInReachFastest(pos + base, rows, hit, radiusSq, lists[b]);
        for (int k = 0; k < found; ++k) __builtin_prefetch(&move[base + lists[b][k]]);
        if (pending)
            ReleaseListed(pos, rot, move, pendingBase, pending, pendingFound, firstIndex, hit, rng,
                          report);
        pending = lists[b];
        pendingBase = base;
        pendingFound = found;
    }
    if (pending)
        ReleaseListed(pos, rot, move, pendingBase, pending, pendingFound, firstIndex, hit, rng,
                      report);
}

// One frame of a chunk in which the water hits: the motion (MoveDirt), then the release pass
// (ReleaseDirt), run block by block so that each block's rows are still in the core's cache when
// the release pass looks at them, instead of two passes over the whole chunk. Every row's motion
// depends on that row alone, and the blocks go in ascending order with one generator, so the
// rows, the generator's draws and the reports come out exactly as from MoveDirt followed by
// ReleaseDirt over the chunk.
template <class Report>
inline void MoveAndReleaseDirt(Ecs::Position* __restrict pos, Ecs::Rotation* __restrict rot,
                               DirtMoveData* __restrict move, int count, int firstIndex,
                               float deltaTime, float angle, Engine::Vec3 hit, float radiusSq,
                               DirtRandom& rng, Report&& report) {
    // 1,024 rows are 44 KB of positions, rotations and motion data: within a core's L2 (and
    // about its L1), and a multiple of the four and eight rows the kernels step by.
    constexpr int kRows = 1024;
    for (int base = 0; base < count; base += kRows) {
        const int rows = count - base < kRows ? count - base : kRows;
        MoveDirtFastest(pos + base, rot + base, move + base, rows, deltaTime, angle);
        ReleaseDirt(pos + base, rot + base, move + base, rows, firstIndex + base, hit, radiusSq,
                    rng, report);
    }
}

// Clear-all of one chunk: every piece not parked yet goes to `parking` and is parked.
inline void ParkDirt(Ecs::Position* __restrict pos, DirtMoveData* __restrict move, int count,
                     Engine::Vec3 parking) {
    for (int i = 0; i < count; ++i) {
        if (move[i].DirtState == EDirtState::OutOfSight) continue;
        pos[i].Value = parking;
        move[i].DirtState = EDirtState::OutOfSight;
    }
}

// Whether a piece is drawn: attached and falling pieces are, parked and fallen ones are not.
inline bool IsDirtVisible(EDirtState state) {
    return static_cast<uint32_t>(state) <= static_cast<uint32_t>(EDirtState::Fall);
}

// A unit normal as DirtNormal's bytes (rounded, clamped to -127..127).
inline DirtNormal PackNormal(Engine::Vec3 n) {
    auto pack = [](float v) {
        const float s = std::round(v * 127.0f);
        return int8_t(s > 127.0f ? 127.0f : (s < -127.0f ? -127.0f : s));
    };
    return {pack(n.x), pack(n.y), pack(n.z), 0};
}

// Where the pieces are seen from, for leaving out those on the model's far side. A piece sits
// on a closed surface; where that surface faces away from the eye, the model itself stands
// between the two. Pieces stick out of the surface, though, and the normals are the surface's at
// the point, so the ones just past the outline still show: a piece is left out only when its
// normal points away from the eye by more than `margin` (the cosine to the line of sight below
// -margin). 0.3 keeps every piece within 17 degrees past the outline, about two rows of pieces
// beyond a right-angled edge, which the screenshots of every level show to be enough.
struct DirtView {
    Engine::Vec3 eye;
    float margin = 0.3f;
    bool cull = false;  // false: every attached piece is drawn
};

// Whether an attached piece at `p`, turned by `q` with the model, faces away from the eye by
// more than the margin. Its normal is turned by the same rotation as the piece (attached pieces
// turn with the model, so `q` is the model's turn). The bytes need no scaling: the test compares
// cos^2 with margin^2 after bringing both sides to the normal's length. No normal (all zero):
// never away. No branch, so it sits in the copy loop as a select.
inline bool FacesAway(Engine::Vec3 p, Engine::Quat q, DirtNormal packed, Engine::Vec3 eye,
                      float marginSq) {
    const float nx = packed.x, ny = packed.y, nz = packed.z;
    // n' = n + w t + u x t with u = (q.x, q.y, q.z), t = 2 (u x n).
    const float tx = 2.0f * (q.y * nz - q.z * ny);
    const float ty = 2.0f * (q.z * nx - q.x * nz);
    const float tz = 2.0f * (q.x * ny - q.y * nx);
    const float wx = nx + q.w * tx + (q.y * tz - q.z * ty);
    const float wy = ny + q.w * ty + (q.z * tx - q.x * tz);
    const float wz = nz + q.w * tz + (q.x * ty - q.y * tx);
    const float dx = eye.x - p.x, dy = eye.y - p.y, dz = eye.z - p.z;
    const float along = wx * dx + wy * dy + wz * dz;
    const float n2 = nx * nx + ny * ny + nz * nz;
    const float d2 = dx * dx + dy * dy + dz * dz;
    return (along < 0.0f) & (along * along > marginSq * n2 * d2);
}

// Whether row `i` is drawn under `view`: attached and falling pieces are, less the attached ones
// on the far side. Falling pieces have left the surface: they are always drawn.
inline bool IsDirtDrawn(const Ecs::Position* __restrict pos, const Ecs::Rotation* __restrict rot,
                        const DirtMoveData* __restrict move, const DirtNormal* __restrict normal,
                        int i, const DirtView& view, float marginSq) {
    const EDirtState state = move[i].DirtState;
    const bool away = view.cull && state == EDirtState::Attach &&
                      FacesAway(pos[i].Value, rot[i].Value, normal[i], view.eye, marginSq);
    return IsDirtVisible(state) & !away;
}

// The rows of a chunk that are drawn: how many, the row after the last one, and how many are
// attached or falling at all (drawn or on the far side).
struct VisibleRows {
    int count = 0;
    int end = 0;
    int live = 0;
};
inline VisibleRows CountVisibleDirt(const DirtMoveData* __restrict move, int count) {
    VisibleRows v;
    for (int i = 0; i < count; ++i) {
        const bool drawn = IsDirtVisible(move[i].DirtState);
        v.count += int(drawn);
        v.end = drawn ? i + 1 : v.end;
    }
    v.live = v.count;
    return v;
}
// The same under a view: `normal` may be null when `view.cull` is false.
inline VisibleRows CountDrawnDirt(const Ecs::Position* __restrict pos,
                                  const Ecs::Rotation* __restrict rot,
                                  const DirtMoveData* __restrict move,
                                  const DirtNormal* __restrict normal, int count,
                                  const DirtView& view) {
    if (!view.cull || !normal) return CountVisibleDirt(move, count);
    const float marginSq = view.margin * view.margin;
    VisibleRows v;
    for (int i = 0; i < count; ++i) {
        const bool drawn = IsDirtDrawn(pos, rot, move, normal, i, view, marginSq);
        v.count += int(drawn);
        v.live += int(IsDirtVisible(move[i].DirtState));
        v.end = drawn ? i + 1 : v.end;
    }
    return v;
}

// Copies the drawn pieces among the first `count` rows, in row order, to `out`; returns how many.
// Every row is written to the next free record and the write position moves on only for a drawn
// one: no branch per row, the stores stay sequential. So a hidden row after the last drawn one
// writes one record past the drawn ones: give `out` room for `count` records, or stop `count` at
// VisibleRows::end, which writes exactly the drawn records.
inline int CopyVisibleDirt(const Ecs::Position* __restrict pos, const Ecs::Rotation* __restrict rot,
                           const DirtMoveData* __restrict move, int count,
                           Engine::InstanceRecord* __restrict out) {
    int k = 0;
    for (int i = 0; i < count; ++i) {
        out[k].position = pos[i].Value;
        out[k].rotation = rot[i].Value;
        k += int(IsDirtVisible(move[i].DirtState));
    }
    return k;
}
// The same under a view, in the same pass: the far side's pieces are skipped as the hidden
// ones are. `normal` may be null when `view.cull` is false.
inline int CopyDrawnDirt(const Ecs::Position* __restrict pos, const Ecs::Rotation* __restrict rot,
                         const DirtMoveData* __restrict move, const DirtNormal* __restrict normal,
                         int count, const DirtView& view, Engine::InstanceRecord* __restrict out) {
    if (!view.cull || !normal) return CopyVisibleDirt(pos, rot, move, count, out);
    const float marginSq = view.margin * view.margin;
    int k = 0;
    for (int i = 0; i < count; ++i) {
        out[k].position = pos[i].Value;
        out[k].rotation = rot[i].Value;
        k += int(IsDirtDrawn(pos, rot, move, normal, i, view, marginSq));
    }
    return k;
}

// Copies the first `count` rows to `out`, all of them drawn: the copy of a chunk whose every
// piece is drawn, without reading the states a second time.
inline void CopyAllDirt(const Ecs::Position* __restrict pos, const Ecs::Rotation* __restrict rot,
                        int count, Engine::InstanceRecord* __restrict out) {
    for (int i = 0; i < count; ++i) {
        out[i].position = pos[i].Value;
        out[i].rotation = rot[i].Value;
    }
}

}  // namespace GameLogic::Flux
