/*
 * Tests the controller that ties the washing systems together: which systems run in each state,
 * when hits are recorded, and when dirt and its template are reused or replaced. Most tests use
 * the shared fixture, naming a list, loading it and then switching state; the others build their
 * own world because they need different resources or scene entities. Initialize comes before the
 * state changes, and it needs the config and hit entities to exist already.
 */
#include "FluxFixture.h"

#include "engine/log/Log.h"

namespace FluxTest {
namespace {

using Controller = FluxFixture;

// True only if all four flags match, so a system left on by mistake fails the check just like one
// left off. The systems must already exist in the world, since the lookups are dereferenced
// directly.
bool SystemsOn(Ecs::World& w, bool load, bool spawn, bool clean, bool move) {
    return w.GetExistingSystem<SetPointBufferSystem>()->Enabled == load &&
           w.GetExistingSystem<SpawnDirtSystem>()->Enabled == spawn &&
           w.GetExistingSystem<CleanDirtSystem>()->Enabled == clean &&
           w.GetExistingSystem<DirtMoveSystem>()->Enabled == move;
}

TEST_F(Controller, StateSwitchesTurnTheSystemsOnAndOff) {
    EXPECT_EQ(flux.FluxState(), EFluxState::Load);
    EXPECT_FALSE(flux.CurDirtName().has_value());
    EXPECT_FALSE(flux.CurConfigName().has_value());
    EXPECT_TRUE(SystemsOn(world, false, false, false, false));

    texts["LvConfig/a"] = ListOf(3);
    Load("a");
    EXPECT_TRUE(SystemsOn(world, true, true, false, false));
    EXPECT_EQ(Config().State, EInstantiateState::ReadConfig);
    EXPECT_EQ(flux.CurConfigName(), "a");
    EXPECT_EQ(flux.CurDirtName(), "");

    flux.SetState(EFluxState::Play);
    EXPECT_TRUE(SystemsOn(world, true, true, true, true));
    flux.SetState(EFluxState::Over);
    EXPECT_TRUE(SystemsOn(world, false, false, false, false));
    EXPECT_EQ(flux.FluxState(), EFluxState::Over);
    Load("a");
    // Coming from Over, a load turns on only the first two systems; cleaning and motion wait for
    // the next Play.
    EXPECT_TRUE(SystemsOn(world, true, true, false, false));
}

TEST_F(Controller, HitsCountOnlyInPlayAndOverClearsThem) {
    texts["LvConfig/a"] = ListOf(3);
    Load("a");
    flux.SetHitData(true, {1, 2, 3});
    // The list is loaded but play has not begun, so the hit is dropped instead of being kept for
    // later.
    EXPECT_FALSE(HitRecord().hasHit);
    flux.SetState(EFluxState::Play);
    flux.SetHitData(true, {1, 2, 3});
    EXPECT_TRUE(HitRecord().hasHit);
    EXPECT_EQ(HitRecord().position, (Engine::Vec3{1, 2, 3}));
    flux.SetState(EFluxState::Over);
    EXPECT_FALSE(HitRecord().hasHit);
    flux.SetHitData(true, {4, 5, 6});  // dropped while not playing
    EXPECT_FALSE(HitRecord().hasHit);
    // Over clears the flag but leaves the old position, so a reader has to test hasHit before
    // using it. The unchanged {1, 2, 3} also shows that the dropped hit wrote nothing at all.
    EXPECT_EQ(HitRecord().position, (Engine::Vec3{1, 2, 3}));
    flux.SetState(EFluxState::Play);
    EXPECT_FALSE(HitRecord().hasHit);  // the next play starts without a hit
}

TEST_F(Controller, NewListLoadsItsTextAndReusesTheDirt) {
    texts["LvConfig/a"] = ListOf(40);
    texts["LvConfig/b"] = ListOf(40, 50);
    ASSERT_EQ(LoadAndSpawn("a"), 40);
    std::vector<Ecs::Entity> before = Dirt();
    EXPECT_EQ(conversions, 1);
    ASSERT_EQ(LoadAndSpawn("b"), 40);
    EXPECT_EQ(textLoads, 2);
    // Two lists were read, but the dirt name stayed the same, so the template from the first load
    // is used again.
    EXPECT_EQ(conversions, 1);
    EXPECT_EQ(Dirt(), before);  // same entities, none destroyed, none created
    // The second list starts at 50, so the old entities did receive the new points.
    EXPECT_EQ(Pos(before[0]).x, 50.0f);
}

// A dirt scale of 3: each list is three times over (its own points first), reported and spawned
// as such, and loaded again from the buffer without being repeated once more.
TEST(ControllerScale, DirtScaleRepeatsEveryListParsed) {
    Ecs::World world;
    FluxWorld::CreateSystems(world);
    FluxWorld::CreateSceneEntities(world);
    FluxResources res;
    res.LoadText = [](const std::string&) -> std::optional<std::string> { return ListOf(40); };
    res.ConvertDirtTemplate = [](Ecs::World& w, const std::string&) {
        return FluxWorld::CreateDirtTemplate(w.GetEntityManager(), Ecs::RenderMesh{});
    };
    // Set before Initialize, which is handed the resources. With 40 points in the text, each load
    // must report 120.
    res.DirtScale = 3;
    FluxController flux;
    ASSERT_TRUE(flux.Initialize(world, res));
    std::vector<int> reports;
    flux.OnLoadComplete = Callback<int>::FromFunctor([&](int n) { reports.push_back(n); }, "L");
    // The second round asks for the same list again. Repeating the buffered points once more would
    // give 360 instead of 120.
    for (int round = 0; round < 2; ++round) {
        flux.SetDirtObj("");
        flux.SetConfig("a");
        flux.SetState(EFluxState::Load);
        // Runs frames until this round's report arrives: reports holds `round` entries at the
        // start and the loop ends when that changes. The limit of 200 frames turns a missing
        // report into a failure instead of an endless loop.
        for (int i = 0; i < 200 && reports.size() == size_t(round); ++i) {
            world.Update(0.02f);
            world.CompleteAllJobs();
        }
        ASSERT_EQ(reports.size(), size_t(round + 1));
        EXPECT_EQ(reports.back(), 120) << round;
        EXPECT_EQ(DirtWriteQuery(world.GetEntityManager()).CalculateEntityCount(), 120) << round;
    }
}

TEST_F(Controller, AChangedDirtNameReplacesTheTemplateAndDestroysTheDirt) {
    texts["LvConfig/a"] = ListOf(10);
    ASSERT_EQ(LoadAndSpawn("a"), 10);
    std::vector<Ecs::Entity> before = Dirt();
    flux.SetDirtObj("other");
    flux.SetConfig("a");
    flux.SetState(EFluxState::Load);
    EXPECT_EQ(conversions, 2);
    // No frame has run since the state change, so the old dirt must be destroyed within SetState
    // itself and not by a later system update.
    for (Ecs::Entity e : before) EXPECT_FALSE(em().Exists(e));
}

TEST_F(Controller, ReleasesReachTheControllersSubscriberUntilDetached) {
    texts["LvConfig/a"] = ListOf(3);
    ASSERT_EQ(LoadAndSpawn("a"), 3);
    flux.SetState(EFluxState::Play);
    // A distance of 0.01 squares to 0.0001, well under the 0.08 release limit, so all three pieces
    // are released in one frame.
    for (Ecs::Entity e : Dirt()) Put(e, {0, 0, 0.01f});
    flux.OnDirtClean = nullptr;  // detached: releases reach no counter
    flux.SetHitData(true, {0, 0, 0});
    Frame();
    EXPECT_EQ(cleanReports, 0);
    // The pieces still fall, so a release does not depend on anyone listening for it.
    for (Ecs::Entity e : Dirt()) EXPECT_EQ(Move(e).DirtState, EDirtState::Fall);
}

TEST_F(Controller, MissingTemplateStopsTheLoadBeforeTheSystemsStart) {
    Ecs::World w;
    FluxWorld::CreateSystems(w);
    FluxWorld::CreateSceneEntities(w);
    FluxController c;
    FluxResources res;
    res.LoadText = [](const std::string&) { return std::optional<std::string>("1,2,3;"); };
    // The null entity stands for a failed conversion. The list text is valid, so the template is
    // the only reason for the load to stop.
    res.ConvertDirtTemplate = [](Ecs::World&, const std::string&) { return Ecs::Entity::Null(); };
    ASSERT_TRUE(c.Initialize(w, res));
    Engine::LogCapture log;
    c.SetDirtObj("");
    c.SetConfig("a");
    c.SetState(EFluxState::Load);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    EXPECT_TRUE(SystemsOn(w, false, false, false, false));
    EXPECT_FALSE(c.CurConfigName().has_value());  // stopped before the list was refreshed
}

TEST(ControllerSetup, InitializeNeedsExactlyOneConfigAndOneHitEntity) {
    struct Case {
        int configs;
        int hits;
        bool ok;
    };
    // One valid setup, then no config, two configs and no hit entity, each differing from the
    // valid one in a single count.
    for (Case k : {Case{1, 1, true}, Case{0, 1, false}, Case{2, 1, false}, Case{1, 0, false}}) {
        Ecs::World w;
        FluxWorld::CreateSystems(w);
        Ecs::EntityManager& em = w.GetEntityManager();
        for (int i = 0; i < k.configs; ++i)
            em.AddComponentData(em.CreateEntity(), SurfacePointConfig{});
        MouseHitBlobAsset record;
        for (int i = 0; i < k.hits; ++i)
            em.AddComponentData(em.CreateEntity(), MouseHitData{w.Blobs().Create(record)});
        Engine::LogCapture log;
        FluxController c;
        // The resources are left empty, so the outcome depends on the entity counts alone.
        EXPECT_EQ(c.Initialize(w, {}), k.ok) << k.configs << "," << k.hits;
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), k.ok ? 0 : 1);
    }
}

TEST(ControllerSetup, SceneEntitiesMakeOneHitRecordOnly) {
    Ecs::World w;
    FluxWorld::CreateSceneEntities(w);
    Ecs::EntityManager& em = w.GetEntityManager();
    // Removes the config and point buffer entities but keeps the hit record, which is the state
    // the second call has to cope with.
    em.DestroyEntity(em.CreateEntityQuery({Ecs::ReadOnly<SurfacePointConfig>()}));
    em.DestroyEntity(em.CreateEntityQuery({Ecs::ReadOnly<Tag_PointBuff>()}));
    FluxWorld::CreateSceneEntities(w);  // a second scene load must not add another hit record
    EXPECT_EQ(em.CreateEntityQuery({Ecs::ReadOnly<MouseHitData>()}).CalculateEntityCount(), 1);
    // Counting the blobs as well shows that the second call did not allocate a record and then
    // leave it without an entity.
    EXPECT_EQ(w.Blobs().Count(), 1u);
}

}  // namespace
}  // namespace FluxTest
