#include "FluxFixture.h"

#include "engine/log/Log.h"
#include "washing/flux/SetPointBufferSystem.h"

namespace FluxTest {
namespace {

using Spawn = FluxFixture;

TEST_F(Spawn, WorkedTimingFirstLevelThenSmallerThenLargerList) {
    texts["LvConfig/a"] = ListOf(5000);
    texts["LvConfig/b"] = ListOf(3000, 100);
    texts["LvConfig/c"] = ListOf(9000, 200);

    Load("a");
    // Running totals for batches of at most 2,000: two full batches, a frame that adds nothing,
    // then the last 1,000. The report is due only in the frame that completes the list.
    const int expected[] = {2000, 4000, 4000, 5000};  // frame 3 is skipped
    for (int f = 0; f < 4; ++f) {
        Frame();
        EXPECT_EQ(int(Dirt().size()), expected[f]) << "frame " << f + 1;
        EXPECT_EQ(loadReports.size(), f == 3 ? 1u : 0u) << "frame " << f + 1;
    }
    EXPECT_EQ(loadReports.back(), 5000);
    EXPECT_EQ(Config().State, EInstantiateState::Complete);
    std::vector<Ecs::Entity> first = Dirt();

    // 3,000 of the 5,000 take the new points, the rest are parked; none is created or destroyed.
    EXPECT_EQ(LoadAndSpawn("b"), 3000);
    std::vector<Ecs::Entity> second = Dirt();
    EXPECT_EQ(second, first);
    // The loop relies on Dirt() returning pieces in point order. With a start of 100, piece 2999
    // belongs at x = 3099 and piece 3000 is the first parked one.
    for (int k = 0; k < 5000; ++k) {
        DirtMoveData d = Move(second[size_t(k)]);
        if (k < 3000) {
            ASSERT_EQ(d.DirtState, EDirtState::Attach);
            ASSERT_EQ(Pos(second[size_t(k)]).x, 100.0f + float(k));
        } else {
            ASSERT_EQ(d.DirtState, EDirtState::OutOfSight);
            ASSERT_EQ(Pos(second[size_t(k)]), SpawnDirtSystem::OUT_SIGHT_POS);
        }
    }

    // 9,000 after 5,000: reuse 5,000 and create 2,000 in the first frame, 2,000 in the next.
    size_t reports = loadReports.size();
    Load("c");
    int frames = 0;
    // The cap of 10 frames turns a load that never reports into a failed check instead of an
    // endless loop.
    while (loadReports.size() == reports && frames < 10) {
        Frame();
        ++frames;
        // Index 7,000 is the 5,000 reused pieces plus the first 2,000 new ones, so the piece count
        // must match it at that moment.
        if (Spawner().PointIndex() == 7000) {
            EXPECT_EQ(int(Dirt().size()), 7000);
        }
    }
    EXPECT_EQ(loadReports.back(), 9000);
    EXPECT_EQ(int(Dirt().size()), 9000);
    EXPECT_LE(frames, 3);  // one frame late at most, because of the pacing left from level b
    EXPECT_EQ(Pos(Dirt()[8999]).x, 200.0f + 8999.0f);
}

TEST_F(Spawn, BatchOf2000IsOneFrameAnd2001NeedsASecond) {
    struct Case {
        int points;
        int framesToReport;
    };
    // With 2,001 points the first frame creates 2,000 pieces and one is left over, which costs a
    // whole second frame.
    for (Case c : {Case{2000, 1}, Case{2001, 2}}) {
        Ecs::World fresh;  // each case on an empty world
        FluxWorld::CreateSystems(fresh);
        FluxWorld::CreateSceneEntities(fresh);
        FluxController controller;
        FluxResources res;
        std::string text = ListOf(c.points);
        res.LoadText = [&](const std::string&) { return std::optional<std::string>(text); };
        res.ConvertDirtTemplate = [](Ecs::World& w, const std::string&) {
            return FluxWorld::CreateDirtTemplate(w.GetEntityManager(), {});
        };
        ASSERT_TRUE(controller.Initialize(fresh, res));
        // Minus one marks "not reported yet", because zero is a count that a load can really
        // report.
        int reported = -1, frame = 0;
        controller.OnLoadComplete = Callback<int>::FromFunctor([&](int n) { reported = n; });
        controller.SetDirtObj("");
        controller.SetConfig("x");
        controller.SetState(EFluxState::Load);
        while (reported < 0 && frame < 5) {
            fresh.Update(0.02f);
            ++frame;
            if (frame == 1) {
                EXPECT_EQ(DirtWriteQuery(fresh.GetEntityManager()).CalculateEntityCount(), 2000)
                    << c.points;
            }
        }
        EXPECT_EQ(reported, c.points);
        EXPECT_EQ(frame, c.framesToReport) << c.points;
        EXPECT_EQ(DirtWriteQuery(fresh.GetEntityManager()).CalculateEntityCount(), c.points);
    }
}

TEST_F(Spawn, ReplayReusesEveryPieceAttachedAtRestUnrotated) {
    texts["LvConfig/a"] = ListOf(300);
    ASSERT_EQ(LoadAndSpawn("a"), 300);
    std::vector<Ecs::Entity> before = Dirt();
    // Disturb some pieces: one falling with speed and spin, one fallen, one parked.
    Put(before[0], {5, -2, 5}, EDirtState::Fall, {1, 2, 3});
    em().SetComponentData(before[0], Ecs::Rotation{{0.5f, 0.5f, 0.5f, 0.5f}});
    Put(before[1], {1, -5.5f, 0}, EDirtState::FallComplete);
    Put(before[2], SpawnDirtSystem::OUT_SIGHT_POS, EDirtState::OutOfSight);

    // Both counters are taken after the first load, so any increase must come from the replay.
    int loadsBefore = textLoads, conversionsBefore = conversions;
    ASSERT_EQ(LoadAndSpawn("a"), 300);
    EXPECT_EQ(textLoads, loadsBefore);          // same list: no reload
    EXPECT_EQ(conversions, conversionsBefore);  // same dirt name: no new template
    EXPECT_EQ(Dirt(), before);
    std::vector<SurfacePoint> pts;
    PointList::Read(texts["LvConfig/a"], pts);
    // Pieces 0, 1 and 2 are the disturbed ones; 299 stands for those left alone and is also the
    // end of the list.
    for (int k : {0, 1, 2, 299}) {
        Ecs::Entity e = before[size_t(k)];
        EXPECT_EQ(Pos(e), (Engine::Vec3{pts[size_t(k)].x, pts[size_t(k)].y, pts[size_t(k)].z}));
        EXPECT_EQ(Rot(e), Engine::Quat::Identity());
        EXPECT_EQ(Move(e).DirtState, EDirtState::Attach);
        EXPECT_EQ(Move(e).Velocity, Engine::Vec3{});
    }
}

// Once parsed the text is dropped: the same list again comes from the point buffer, another list
// and then the first one again are read anew, and each time the pieces sit on their own list.
TEST_F(Spawn, ParsedListDropsItsTextAndALaterListIsReadAnew) {
    texts["LvConfig/a"] = ListOf(300);
    texts["LvConfig/b"] = ListOf(120, 1000);
    ASSERT_EQ(LoadAndSpawn("a"), 300);
    EXPECT_FALSE(Config().ConfigTxt.has_value());
    EXPECT_EQ(Pos(Piece(299)).x, 299.0f);
    ASSERT_EQ(LoadAndSpawn("b"), 120);
    EXPECT_EQ(Pos(Piece(119)).x, 1119.0f);
    // List b has 120 points, so index 120 is the first piece without a point of its own.
    EXPECT_EQ(Move(Piece(120)).DirtState, EDirtState::OutOfSight);
    const int loads = textLoads;
    ASSERT_EQ(LoadAndSpawn("b"), 120);
    EXPECT_EQ(textLoads, loads);
    EXPECT_EQ(Pos(Piece(0)).x, 1000.0f);
    ASSERT_EQ(LoadAndSpawn("a"), 300);
    // List a was read once before, yet it costs another read here: only the list loaded last can
    // be replayed without its text.
    EXPECT_EQ(textLoads, loads + 1);
    EXPECT_EQ(Pos(Piece(299)).x, 299.0f);
}

TEST_F(Spawn, EmptyListParksEverythingAndReportsZero) {
    texts["LvConfig/a"] = ListOf(50);
    texts["LvConfig/none"] = "";
    ASSERT_EQ(LoadAndSpawn("a"), 50);
    EXPECT_EQ(LoadAndSpawn("none"), 0);
    for (Ecs::Entity e : Dirt()) EXPECT_EQ(Move(e).DirtState, EDirtState::OutOfSight);
    // Parking must keep the entities, so the count stays at 50 although no piece is attached.
    EXPECT_EQ(Dirt().size(), 50u);
}

TEST_F(Spawn, BrokenOrMissingListFailsEveryFrameAndSpawnsNothing) {
    texts["LvConfig/bad"] = "1,2,3;;4,5,6;";
    // One name has text that cannot be parsed, the other has no text at all; both must end the
    // same way.
    for (const char* name : {"bad", "missing"}) {
        Engine::LogCapture log;
        Load(name);
        for (int i = 0; i < 4; ++i) Frame();
        // At least one error per frame over four frames shows that the loader keeps retrying,
        // which fits the state still being ReadConfig below.
        EXPECT_GE(log.Count(Engine::LogLevel::Error), 4) << name;
        EXPECT_TRUE(loadReports.empty()) << name;
        EXPECT_TRUE(Dirt().empty()) << name;
        EXPECT_EQ(Config().State, EInstantiateState::ReadConfig) << name;
    }
}

TEST_F(Spawn, LoaderMovesOnWithoutSubscriber) {
    texts["LvConfig/a"] = ListOf(10);
    auto& loader = *world.GetExistingSystem<SetPointBufferSystem>();
    EXPECT_FALSE(loader.OnConfigSerialized);
    EXPECT_EQ(LoadAndSpawn("a"), 10);
    int serialized = -1;
    loader.OnConfigSerialized = Callback<int>::FromFunctor([&](int n) { serialized = n; });
    // This load repeats the list already held, so it also checks that the callback fires when no
    // text is read anew.
    LoadAndSpawn("a");
    EXPECT_EQ(serialized, 10);
}

// Each piece gets the normal of its point from the list's normals, packed to bytes, repeated
// with the points at a dirt scale; normals that do not match the list are refused (logged) and
// every piece is then without one, as with a list that has none. Reused pieces get the normals of
// their new points.
TEST_F(Spawn, PiecesTakeTheirPointsNormals) {
    struct Case {
        const char* name;
        std::optional<std::string> normals;
        int repeat;
        std::vector<DirtNormal> expected;  // of the pieces, in listing order
        bool logged;
    };
    const DirtNormal none{};
    const DirtNormal up{0, 127, 0}, back{0, 0, -127}, slant{90, 0, 90};
    const Case cases[] = {
        {"as listed", "0,1,0;0,0,-1;0.7071,0,0.7071;", 1, {up, back, slant}, false},
        {"repeated with the points",
         "0,1,0;0,0,-1;0.7071,0,0.7071;",
         2,
         {up, back, slant, up, back, slant},
         false},
        {"none", std::nullopt, 1, {none, none, none}, false},
        {"too few", "0,1,0;0,0,-1;", 1, {none, none, none}, true},
        {"malformed", "0,1,0;;0,0,1;", 1, {none, none, none}, true},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.GetExistingSystem<SetPointBufferSystem>()->Repeat = c.repeat;
        // A new name each time: the list is read anew.
        const std::string name = "normals" + std::to_string(round++);
        texts["LvConfig/" + name] = "0,0,0;1,0,0;2,0,0;";
        if (c.normals) texts["LvConfig/" + name + ".normals"] = *c.normals;
        Engine::LogCapture log;
        ASSERT_EQ(LoadAndSpawn(name), int(c.expected.size()));
        EXPECT_EQ(log.Count(Engine::LogLevel::Error) > 0, c.logged);
        for (size_t k = 0; k < c.expected.size(); ++k) {
            const DirtNormal n = em().GetComponentData<DirtNormal>(Piece(int(k)));
            EXPECT_EQ(n.x, c.expected[k].x) << k;
            EXPECT_EQ(n.y, c.expected[k].y) << k;
            EXPECT_EQ(n.z, c.expected[k].z) << k;
        }
    }
}

}  // namespace
}  // namespace FluxTest
