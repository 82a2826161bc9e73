// The motion pass against the rule written as one plain loop: the same positions, rotations,
// velocities and states, bit for bit, whatever mix of states the rows hold and whatever the row
// count does to the four-row steps.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "washing/flux/DirtKernels.h"

namespace {

using namespace GameLogic::Flux;

struct Rows {
    std::vector<Ecs::Position> pos;
    std::vector<Ecs::Rotation> rot;
    std::vector<DirtMoveData> move;
};

// The rule in one pass: attached rows turn about +Y, falling rows integrate gravity and stop
// below the floor, the others stay.
void MoveByTheRule(Rows& d, float dt, float angle) {
    const float ry = std::sin(angle * 0.5f), rw = std::cos(angle * 0.5f);
    for (size_t i = 0; i < d.pos.size(); ++i) {
        Engine::Vec3& p = d.pos[i].Value;
        DirtMoveData& m = d.move[i];
        if (m.DirtState == EDirtState::Attach) {
            const float tx = 2.0f * ry * p.z, tz = -2.0f * ry * p.x;
            p = {p.x + rw * tx + ry * tz, p.y, p.z + rw * tz - ry * tx};
            const Engine::Quat q = d.rot[i].Value;
            d.rot[i].Value = {q.x * rw - q.z * ry, q.y * rw + q.w * ry, q.z * rw + q.x * ry,
                              q.w * rw - q.y * ry};
        } else if (m.DirtState == EDirtState::Fall) {
            m.Velocity.y += kGravityY * dt;
            p = {p.x + m.Velocity.x * dt, p.y + m.Velocity.y * dt, p.z + m.Velocity.z * dt};
            if (p.y < kFallFloorY) m.DirtState = EDirtState::FallComplete;
        }
    }
}

// Rows in runs of one state (long attached runs, as in play, and parked runs, as after a win)
// broken by single rows of any state; some falling rows just above the floor.
Rows Mixed(int count, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> u(-3.0f, 3.0f);
    std::uniform_int_distribution<int> state(0, 3), run(1, 12);
    Rows d;
    EDirtState current = EDirtState::Attach;
    int left = 0;
    for (int i = 0; i < count; ++i) {
        if (left-- <= 0) {
            current = EDirtState(state(gen));
            left = current == EDirtState::Attach ? run(gen) * 4 : run(gen);
        }
        const float y = i % 5 == 0 ? kFallFloorY + 0.01f : u(gen);
        d.pos.push_back({{u(gen), y, u(gen)}});
        Engine::Quat q{u(gen), u(gen), u(gen), u(gen)};
        d.rot.push_back({q});
        d.move.push_back({current, {u(gen), u(gen), u(gen)}});
    }
    return d;
}

bool SameBits(const void* a, const void* b, size_t n) {
    // An empty vector's data() may be null, which memcmp must not be given even for 0 bytes.
    return n == 0 || std::memcmp(a, b, n) == 0;
}

// Every form of the pass: the four-row steps, the eight-row one (where the processor has it)
// and the one the jobs pick.
TEST(MoveKernel, MatchesTheOnePassRuleForEveryRowCountAndMixOfStates) {
    using Kernel = void (*)(Ecs::Position*, Ecs::Rotation*, DirtMoveData*, int, float, float);
    struct Case {
        const char* name;
        Kernel kernel;
        bool runs;
    };
    const Case kernels[] = {
        {"four rows a step",
         [](Ecs::Position* p, Ecs::Rotation* r, DirtMoveData* m, int n, float dt, float a) {
             MoveDirt(p, r, m, n, dt, a);
         },
         true},
        {"eight rows a step", MoveDirt8, HasEightLaneMotion()},
        {"fastest", MoveDirtFastest, true},
    };
    const float dt = 1.0f / 60.0f;
    for (const Case& k : kernels) {
        if (!k.runs) continue;
        for (int count : {0, 1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 63, 64, 65, 1000, 4099}) {
            for (float angle : {0.0f, dt * 2.0f, -0.7f}) {
                SCOPED_TRACE(testing::Message()
                             << k.name << ", " << count << " rows, angle " << angle);
                Rows expected = Mixed(count, unsigned(count) + 17);
                Rows got = expected;
                MoveByTheRule(expected, dt, angle);
                k.kernel(got.pos.data(), got.rot.data(), got.move.data(), count, dt, angle);
                const size_t n = size_t(count);
                EXPECT_TRUE(
                    SameBits(got.pos.data(), expected.pos.data(), sizeof(Ecs::Position) * n));
                EXPECT_TRUE(
                    SameBits(got.rot.data(), expected.rot.data(), sizeof(Ecs::Rotation) * n));
                EXPECT_TRUE(
                    SameBits(got.move.data(), expected.move.data(), sizeof(DirtMoveData) * n));
            }
        }
    }
}

}  // namespace
