// The release pass against the rule written as one plain loop: the same pieces released, the
// same reports in the same order, the same speeds and rotations, bit for bit, whatever the row
// count does to the eight-row steps and the blocks of the scan; and the fused motion and release
// of one chunk against the two passes one after the other.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "washing/flux/DirtKernels.h"

namespace {

using namespace GameLogic::Flux;

struct Pieces {
    std::vector<Ecs::Position> pos;
    std::vector<Ecs::Rotation> rot;
    std::vector<DirtMoveData> move;
    std::vector<int> reports;
};

// The rule in one pass: attached and closer than the radius, drawn in row order.
void ReleaseByTheRule(Pieces& d, int firstIndex, Engine::Vec3 hit, float radiusSq) {
    DirtRandom rng;
    for (size_t i = 0; i < d.pos.size(); ++i) {
        const Engine::Vec3 p = d.pos[i].Value;
        const float dx = p.x - hit.x, dy = p.y - hit.y, dz = p.z - hit.z;
        const float d2 = dx * dx + dy * dy + dz * dz;
        if (!(d2 < radiusSq) || d.move[i].DirtState != EDirtState::Attach) continue;
        const Engine::Vec3 dir =
            d2 > 0 ? Engine::Vec3{dx, dy, dz} / std::sqrt(d2) : Engine::Vec3{0, 1, 0};
        d.move[i].Velocity = dir * (1.0f + 4.0f * rng.NextFloat());
        d.rot[i].Value = rng.NextRotation();
        d.move[i].DirtState = EDirtState::Fall;
        d.reports.push_back(firstIndex + int(i));
    }
}

// Pieces scattered around the hit, a third in reach, some exactly on the radius (not released),
// some on the hit point, some already falling.
Pieces Scatter(int count, Engine::Vec3 hit, float radius, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> u(-2.0f * radius, 2.0f * radius);
    Pieces d;
    for (int i = 0; i < count; ++i) {
        Engine::Vec3 p{hit.x + u(gen), hit.y + u(gen), hit.z + u(gen)};
        if (i % 97 == 5) p = {hit.x + radius, hit.y, hit.z};  // d2 == radius^2 in float
        if (i % 101 == 7) p = hit;
        d.pos.push_back({p});
        d.rot.push_back({Engine::Quat::Identity()});
        d.move.push_back({i % 13 == 3 ? EDirtState::Fall : EDirtState::Attach, {}});
    }
    return d;
}

bool SameBits(const void* a, const void* b, size_t n) {
    return std::memcmp(a, b, n) == 0;
}

TEST(ReleaseKernel, MatchesTheOnePassRuleForEveryRowCount) {
    const Engine::Vec3 hit{0.25f, -0.5f, 1.0f};
    const float radius = 0.5f;  // radius^2 exact in float, so the boundary pieces sit on it
    for (int count : {1, 3, 7, 8, 9, 15, 16, 17, 1000, 1023, 1024, 1025, 1031, 3000, 4100}) {
        SCOPED_TRACE(count);
        Pieces expected = Scatter(count, hit, radius, unsigned(count));
        Pieces got = expected;
        ReleaseByTheRule(expected, 40, hit, radius * radius);
        DirtRandom rng;
        ReleaseDirt(got.pos.data(), got.rot.data(), got.move.data(), count, 40, hit,
                    radius * radius, rng, [&](int index) { got.reports.push_back(index); });
        EXPECT_EQ(got.reports, expected.reports);
        if (count >= 16) {
            EXPECT_FALSE(expected.reports.empty());
        }
        EXPECT_TRUE(
            SameBits(got.move.data(), expected.move.data(), sizeof(DirtMoveData) * size_t(count)));
        EXPECT_TRUE(
            SameBits(got.rot.data(), expected.rot.data(), sizeof(Ecs::Rotation) * size_t(count)));
    }
}

// Every set of in-reach rows among eight neighbours, each set once, in two blocks of the scan and
// a tail: the same reports as the rule, in the same order. Lanes out of reach lie just outside the
// radius, so a lane listed by mistake would be caught by the distance alone.
TEST(ReleaseKernel, ListsEverySetOfEightNeighboursInOrder) {
    const Engine::Vec3 hit{1.0f, 2.0f, -3.0f};
    const float radius = 0.5f;
    Pieces expected;
    for (int row = 0; row < 256 * 8 + 5; ++row) {
        const bool near = row < 256 * 8 ? (row / 8 >> row % 8 & 1) != 0 : row % 2 == 0;
        const float dx = near ? 0.49f : 0.51f;
        expected.pos.push_back({{hit.x + dx, hit.y, hit.z}});
        expected.rot.push_back({Engine::Quat::Identity()});
        expected.move.push_back({EDirtState::Attach, {}});
    }
    Pieces got = expected;
    ReleaseByTheRule(expected, 0, hit, radius * radius);
    ASSERT_EQ(expected.reports.size(), size_t(128 * 8 + 3));
    DirtRandom rng;
    ReleaseDirt(got.pos.data(), got.rot.data(), got.move.data(), int(got.pos.size()), 0, hit,
                radius * radius, rng, [&](int index) { got.reports.push_back(index); });
    EXPECT_EQ(got.reports, expected.reports);
    EXPECT_TRUE(
        SameBits(got.rot.data(), expected.rot.data(), sizeof(Ecs::Rotation) * expected.rot.size()));
}

// Both forms of the scan's list step (four and, where the processor has it, eight lanes) against
// the distance test row by row: the same rows in the same order, for row counts around the
// eight-row steps, with pieces on the radius and on the hit point, and every set of eight
// neighbours.
TEST(ReleaseKernel, EachScanFormListsTheRowsInReach) {
    using List = int (*)(const Ecs::Position*, int, Engine::Vec3, float, uint16_t*);
    struct Form {
        const char* name;
        List list;
    };
    std::vector<Form> forms = {{"four lanes", ListInReach}};
    if (HasEightLaneScan()) forms.push_back({"eight lanes", ListInReach8});
    const Engine::Vec3 hit{0.25f, -0.5f, 1.0f};
    const float radius = 0.5f;
    Pieces patterns;
    for (int row = 0; row < 256 * 8; ++row) {
        const bool near = (row / 8 >> row % 8 & 1) != 0;
        patterns.pos.push_back({{hit.x, hit.y + (near ? 0.49f : 0.51f), hit.z}});
    }
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        for (int count : {0, 1, 7, 8, 9, 16, 23, 1024, 2048}) {
            SCOPED_TRACE(count);
            const Pieces d =
                count == 2048 ? patterns : Scatter(count, hit, radius, unsigned(count) + 7u);
            std::vector<uint16_t> expected, got(size_t(count) + 8);
            for (int i = 0; i < count; ++i)
                if (HitDistanceSq(d.pos[size_t(i)].Value, hit) < radius * radius)
                    expected.push_back(uint16_t(i));
            const int found = form.list(d.pos.data(), count, hit, radius * radius, got.data());
            got.resize(size_t(found));
            EXPECT_EQ(got, expected);
        }
    }
}

// The lane bits of every mask of four lanes, in both forms.
TEST(ReleaseKernel, LaneBitsNameEachSetLane) {
    for (unsigned set = 0; set < 16; ++set) {
        SCOPED_TRACE(set);
        const Mask4 m = {-int32_t(set & 1), -int32_t(set >> 1 & 1), -int32_t(set >> 2 & 1),
                         -int32_t(set >> 3 & 1)};
        EXPECT_EQ(LaneBits4(m), set);
        EXPECT_EQ(LaneBits4Portable(m), set);
    }
}

// The one-pass frame of a chunk (motion and release block by block) against the motion pass over
// the whole chunk followed by the release pass: the same rows, reports and draws, bit for bit.
// Pieces of every state, the turn big enough to carry pieces into and out of the reach.
TEST(ReleaseKernel, MoveAndReleaseInOnePassMatchesTheTwoPasses) {
    const Engine::Vec3 hit{0.25f, -0.5f, 1.0f};
    const float radius = 0.5f;
    const float dt = 1.0f / 60.0f, angle = 0.3f;
    for (int count : {0, 1, 5, 8, 1000, 1023, 1024, 1025, 2048, 2051, 5000}) {
        SCOPED_TRACE(count);
        Pieces expected = Scatter(count, hit, radius, unsigned(count) + 3);
        for (int i = 0; i < count; ++i) {
            if (i % 11 == 4) expected.move[size_t(i)].DirtState = EDirtState::FallComplete;
            if (i % 17 == 9) expected.move[size_t(i)].DirtState = EDirtState::OutOfSight;
            if (i % 13 == 3) expected.move[size_t(i)].Velocity = {0.5f, 3.0f, -1.0f};
        }
        Pieces got = expected;
        MoveDirt(expected.pos.data(), expected.rot.data(), expected.move.data(), count, dt, angle);
        DirtRandom twoPasses;
        ReleaseDirt(expected.pos.data(), expected.rot.data(), expected.move.data(), count, 7, hit,
                    radius * radius, twoPasses,
                    [&](int index) { expected.reports.push_back(index); });
        DirtRandom onePass;
        MoveAndReleaseDirt(got.pos.data(), got.rot.data(), got.move.data(), count, 7, dt, angle,
                           hit, radius * radius, onePass,
                           [&](int index) { got.reports.push_back(index); });
        EXPECT_EQ(got.reports, expected.reports);
        if (count >= 1000) {
            EXPECT_GT(expected.reports.size(), 20u);
        }
        EXPECT_EQ(onePass.state, twoPasses.state);
        const size_t n = size_t(count);
        EXPECT_TRUE(n == 0 ||
                    SameBits(got.pos.data(), expected.pos.data(), sizeof(Ecs::Position) * n));
        EXPECT_TRUE(n == 0 ||
                    SameBits(got.rot.data(), expected.rot.data(), sizeof(Ecs::Rotation) * n));
        EXPECT_TRUE(n == 0 ||
                    SameBits(got.move.data(), expected.move.data(), sizeof(DirtMoveData) * n));
    }
}

}  // namespace
