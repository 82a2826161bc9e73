#include <cmath>

#include "FluxFixture.h"

namespace FluxTest {
namespace {

// A level of `n` pieces in play; pieces are then placed by hand.
struct Play : FluxFixture {
    void Start(int n) {
        texts["LvConfig/p"] = ListOf(n, 10);
        ASSERT_EQ(LoadAndSpawn("p"), n);
        flux.SetState(EFluxState::Play);
    }
};

// Runs after the four washing systems and records what the cleaning reports had reached.
struct Probe : Ecs::SystemBase {
    int* counter = nullptr;
    int seen = -1;
    int eventEntities = -1;
    void OnUpdate() override {
        seen = *counter;
        eventEntities = GetEntityManager()
                            .CreateEntityQuery({Ecs::ReadOnly<CleanDirtSystem::EventComponent>()})
                            .CalculateEntityCount();
    }
};

TEST_F(Play, ReleaseBelowTheRadiusValueNotAtIt) {
    Start(4);
    std::vector<Ecs::Entity> d = Dirt();
    const float inside = std::sqrt(0.0799f);
    Put(d[0], {inside, 0, 0});     // squared distance ~0.0799: released
    Put(d[1], {0.28f, 0.04f, 0});  // exactly 0.08f in float arithmetic: kept
    Put(d[2], {0.29f, 0, 0});      // farther: kept
    Put(d[3], {0, 0, -0.1f});      // close: released
    flux.SetHitData(true, {0, 0, 0});
    Frame();
    EXPECT_EQ(Move(d[0]).DirtState, EDirtState::Fall);
    EXPECT_EQ(Move(d[1]).DirtState, EDirtState::Attach);
    EXPECT_EQ(Move(d[2]).DirtState, EDirtState::Attach);
    EXPECT_EQ(Move(d[3]).DirtState, EDirtState::Fall);
    EXPECT_EQ(cleanReports, 2);
}

TEST_F(Play, FirstReleaseFromTheFreshGenerator) {
    Start(1);
    Ecs::Entity e = Piece(0);
    Put(e, {0.1f, 0, 0});
    flux.SetHitData(true, {0, 0, 0});
    Frame();
    DirtMoveData d = Move(e);
    EXPECT_EQ(d.DirtState, EDirtState::Fall);
    EXPECT_NEAR(d.Velocity.x, 1.0f + 4.0f * 0.3166273f, 1e-6f);
    EXPECT_NEAR(d.Velocity.x, 2.2665f, 1e-4f);
    EXPECT_EQ(d.Velocity.y, 0.0f);
    Engine::Quat q = Rot(e);
    EXPECT_NEAR(q.x, 0.2789f, 1e-4f);
    EXPECT_NEAR(q.y, -0.0821f, 1e-4f);
    EXPECT_NEAR(q.z, 0.3262f, 1e-4f);
    EXPECT_NEAR(q.w, 0.8995f, 1e-4f);
    EXPECT_EQ(Pos(e), (Engine::Vec3{0.1f, 0, 0}));  // moves from the next frame on
    DirtRandom rng;
    EXPECT_FLOAT_EQ(rng.NextFloat(), 0.3166273f);
}

TEST_F(Play, OnlyAttachedPiecesAreReleasedAndNoHitChangesNothing) {
    Start(4);
    std::vector<Ecs::Entity> d = Dirt();
    Put(d[0], {0.01f, 0, 0}, EDirtState::Fall, {0, 1, 0});
    Put(d[1], {0.01f, 0, 0}, EDirtState::FallComplete);
    Put(d[2], {0.01f, 0, 0}, EDirtState::OutOfSight);
    Put(d[3], {0.01f, 0, 0});
    flux.SetHitData(false, {0, 0, 0});
    flux.SetRotateSpeed(0);
    Frame();
    EXPECT_EQ(Move(d[3]).DirtState, EDirtState::Attach);
    EXPECT_EQ(cleanReports, 0);
    flux.SetHitData(true, {0, 0, 0});
    Frame();
    EXPECT_EQ(cleanReports, 1);
    EXPECT_EQ(Move(d[1]).DirtState, EDirtState::FallComplete);
    EXPECT_EQ(Move(d[2]).DirtState, EDirtState::OutOfSight);
    Frame();  // the standing jet finds nothing more to release
    EXPECT_EQ(cleanReports, 1);
}

TEST_F(Play, EveryReleaseIsDeliveredBeforeTheCleaningUpdateReturns) {
    const int n = 60000;  // big enough to run on several workers
    Start(n);
    auto& probe = world.AddSystem<Probe>();  // runs after the washing systems
    probe.counter = &cleanReports;
    // Put k pieces in reach; the rest stay far away.
    std::vector<Ecs::Entity> d = Dirt();
    const int k = 777;
    for (int i = 0; i < k; ++i) Put(d[size_t(i) * 70], {0.001f * float(i % 100), 0.1f, 0});
    flux.SetHitData(true, {0, 0.1f, 0});
    // Capture the count at the moment the cleaning system's update returns: the next system
    // in the frame order is the point loader, whose callback the fixture does not use, so the
    // probe (last) and the final count must agree and no event entity is left.
    world.Update(0.02f);
    EXPECT_EQ(cleanReports, k);
    EXPECT_EQ(probe.seen, k);
    EXPECT_EQ(probe.eventEntities, 0);
    world.Update(0.02f);
    EXPECT_EQ(cleanReports, k);
}

TEST_F(Play, CleanAllParksEverythingWithoutReportsOrReleasePass) {
    Start(5);
    std::vector<Ecs::Entity> d = Dirt();
    Put(d[0], {0, 0, 0});
    Put(d[1], {0, 3, 0}, EDirtState::Fall, {1, 1, 1});
    Put(d[2], {0, -6, 0}, EDirtState::FallComplete);
    Put(d[3], {1, 2, 3}, EDirtState::OutOfSight);  // already parked: left where it is
    em().SetComponentData(d[1], Ecs::Rotation{{0, 1, 0, 0}});
    flux.SetHitData(true, {0, 0, 0});
    flux.CleanAllDirt();
    Frame();
    EXPECT_FALSE(Cleaner().CleanAll);
    EXPECT_EQ(cleanReports, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Move(d[size_t(i)]).DirtState, EDirtState::OutOfSight);
        EXPECT_EQ(Pos(d[size_t(i)]), SpawnDirtSystem::OUT_SIGHT_POS);
    }
    EXPECT_EQ(Pos(d[3]), (Engine::Vec3{1, 2, 3}));
    // Velocity and rotation are left as they were (the motion step of the frame added gravity).
    EXPECT_EQ(Move(d[1]).Velocity, (Engine::Vec3{1, 1 + -9.8f * 0.02f, 1}));
    EXPECT_EQ(Rot(d[1]), (Engine::Quat{0, 1, 0, 0}));
}

TEST_F(Play, AttachedPiecesTurnAboutTheVerticalAxis) {
    Start(3);
    std::vector<Ecs::Entity> d = Dirt();
    Put(d[0], {1, 0, 0});
    Put(d[1], {0, 2, 0});
    Put(d[2], {0, 0, 0}, EDirtState::FallComplete);
    Put(d[2], {3, 0, 0}, EDirtState::FallComplete);
    flux.SetRotateSpeed(0);
    Frame();
    EXPECT_EQ(Pos(d[0]), (Engine::Vec3{1, 0, 0}));
    const float s = 1.5f, dt = 0.02f;
    flux.SetRotateSpeed(s);
    Frame(dt);
    Engine::Vec3 p = Pos(d[0]);
    EXPECT_NEAR(p.x, std::cos(s * dt), 1e-6f);
    EXPECT_NEAR(p.y, 0, 1e-6f);
    EXPECT_NEAR(p.z, -std::sin(s * dt), 1e-6f);
    EXPECT_EQ(Pos(d[1]), (Engine::Vec3{0, 2, 0}));
    Engine::Quat q = Rot(d[0]);
    EXPECT_NEAR(q.y, std::sin(s * dt / 2), 1e-6f);
    EXPECT_NEAR(q.w, std::cos(s * dt / 2), 1e-6f);
    EXPECT_EQ(Pos(d[2]), (Engine::Vec3{3, 0, 0}));  // fallen pieces do not turn
    EXPECT_EQ(Rot(d[2]), Engine::Quat::Identity());
}

TEST_F(Play, OneFrameOfFallAndTheFloor) {
    Start(3);
    std::vector<Ecs::Entity> d = Dirt();
    Put(d[0], {0, 1, 0}, EDirtState::Fall, {0, 2, 0});
    Put(d[1], {0, -5, 0}, EDirtState::Fall,
        {0, 9.8f * 0.02f, 0});  // gravity cancels it: stays at -5
    Put(d[2], {0, -4.99f, 0}, EDirtState::Fall, {0, -1, 0});
    flux.SetRotateSpeed(3);
    Frame(0.02f);
    EXPECT_NEAR(Move(d[0]).Velocity.y, 1.804f, 1e-6f);
    EXPECT_NEAR(Pos(d[0]).y, 1.03608f, 1e-6f);
    EXPECT_EQ(Pos(d[1]).y, -5.0f);
    EXPECT_EQ(Move(d[1]).DirtState, EDirtState::Fall);
    EXPECT_EQ(Move(d[2]).DirtState, EDirtState::FallComplete);
    Engine::Vec3 resting = Pos(d[2]);
    Frame(0.02f);
    EXPECT_EQ(Pos(d[2]), resting);
    EXPECT_EQ(Move(d[1]).DirtState, EDirtState::FallComplete);
}

TEST_F(FluxFixture, NothingMovesUntilSpawningIsComplete) {
    texts["LvConfig/big"] = ListOf(5000);
    ASSERT_EQ(LoadAndSpawn("big"), 5000);
    Load("big");  // stage back to ReadConfig, then InstantiateCube
    flux.SetState(EFluxState::Play);
    flux.SetRotateSpeed(10);
    Ecs::Entity e = Piece(1);
    Engine::Vec3 before = Pos(e);
    Frame();  // loads and reuses in this frame; the motion step ran first, before Complete
    EXPECT_EQ(Pos(e), before);
}

}  // namespace
}  // namespace FluxTest
