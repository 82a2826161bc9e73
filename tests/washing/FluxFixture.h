/*
 * Lets washing tests load, spawn and step dirt from in-memory lists, then inspect or overwrite
 * single pieces. A test fills the text map, calls LoadAndSpawn, arranges pieces with Put and
 * advances time with Frame. The controller's callbacks feed the report members: LoadAndSpawn waits
 * on the load reports, and tests compare the clean count. A list must be in the map before the
 * frames that read it.
 */
#pragma once
// A washing world without a scene: the four systems, the scene's single entities, a dirt
// template, and a controller whose resources come from a map of texts.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ecs/Transforms.h"
#include "ecs/World.h"
#include "washing/PointList.h"
#include "washing/flux/CleanDirtSystem.h"
#include "washing/flux/DirtKernels.h"
#include "washing/flux/DirtMoveSystem.h"
#include "washing/flux/FluxController.h"
#include "washing/flux/FluxQueries.h"
#include "washing/flux/FluxWorld.h"
#include "washing/flux/SetPointBufferSystem.h"
#include "washing/flux/SpawnDirtSystem.h"

namespace FluxTest {

using namespace GameLogic::Flux;
using Extend::Event::Callback;

// Spaces points one unit apart in x from x0, with y cycling 0 to 6 and z fixed at 1: ListOf(3, 10)
// gives (10,0,1), (11,1,1), (12,2,1).
inline std::string ListOf(int n, float x0 = 0) {
    std::vector<SurfacePoint> pts;
    for (int i = 0; i < n; ++i) pts.push_back({x0 + float(i), float(i % 7), 1.0f});
    return PointList::Write(pts);
}

struct FluxFixture : ::testing::Test {
    // Declared before the controller, so it is destroyed after it.
    Ecs::World world;
    FluxController flux;
    std::map<std::string, std::string> texts;
    int textLoads = 0;     // of point lists ("LvConfig/X")
    int normalsLoads = 0;  // of their normals ("LvConfig/X.normals")
    int conversions = 0;
    std::vector<int> loadReports;
    int cleanReports = 0;

    void SetUp() override {
        FluxWorld::CreateSystems(world);
        FluxWorld::CreateSceneEntities(world);
        FluxResources res;
        res.LoadText = [this](const std::string& path) -> std::optional<std::string> {
            const bool normals = path.ends_with(".normals");
            // Counted before the lookup, so a request for a missing text counts too.
            ++(normals ? normalsLoads : textLoads);
            auto it = texts.find(path);
            if (it == texts.end()) return std::nullopt;
            return it->second;
        };
        // The name is ignored: each conversion yields a template with a default mesh.
        res.ConvertDirtTemplate = [this](Ecs::World& w, const std::string&) {
            ++conversions;
            return FluxWorld::CreateDirtTemplate(w.GetEntityManager(), Ecs::RenderMesh{});
        };
        // A failure here is fatal, so the test body does not run.
        ASSERT_TRUE(flux.Initialize(world, res));
        flux.OnLoadComplete =
            Callback<int>::FromFunctor([this](int n) { loadReports.push_back(n); }, "Loaded");
        flux.OnDirtClean = Callback<>::FromFunctor([this] { ++cleanReports; }, "Cleaned");
    }

    Ecs::EntityManager& em() { return world.GetEntityManager(); }
    void Frame(float dt = 0.02f) {
        world.Update(dt);
        // Waits for the frame's jobs, so components can be read or written right after.
        world.CompleteAllJobs();
    }
    void Load(const std::string& name) {
        flux.SetDirtObj("");
        flux.SetConfig(name);
        flux.SetState(EFluxState::Load);
    }
    // Loads and runs frames until the count is reported (at most `maxFrames`).
    int LoadAndSpawn(const std::string& name, int maxFrames = 200) {
        // Reports pile up over a test's loads, so a new one shows as growth: after one earlier
        // load, the loop waits for size 2. Without one in time the result is -1.
        size_t before = loadReports.size();
        Load(name);
        for (int i = 0; i < maxFrames && loadReports.size() == before; ++i) Frame();
        return loadReports.size() == before ? -1 : loadReports.back();
    }
    std::vector<Ecs::Entity> Dirt() { return DirtWriteQuery(em()).ToEntityArray(); }
    // Lists every piece on each call, so loops should keep one Dirt() result; a bad index throws.
    Ecs::Entity Piece(int k) { return Dirt().at(size_t(k)); }
    Engine::Vec3 Pos(Ecs::Entity e) { return em().GetComponentData<Ecs::Position>(e).Value; }
    Engine::Quat Rot(Ecs::Entity e) { return em().GetComponentData<Ecs::Rotation>(e).Value; }
    DirtMoveData Move(Ecs::Entity e) { return em().GetComponentData<DirtMoveData>(e); }
    // Also resets state and velocity, by default to attached and still; rotation stays.
    void Put(Ecs::Entity e, Engine::Vec3 p, EDirtState s = EDirtState::Attach,
             Engine::Vec3 v = {}) {
        em().SetComponentData(e, Ecs::Position{p});
        em().SetComponentData(e, DirtMoveData{s, v});
    }
    SpawnDirtSystem& Spawner() { return *world.GetExistingSystem<SpawnDirtSystem>(); }
    CleanDirtSystem& Cleaner() { return *world.GetExistingSystem<CleanDirtSystem>(); }
    DirtMoveSystem& Mover() { return *world.GetExistingSystem<DirtMoveSystem>(); }
    SurfacePointConfig& Config() { return *FindConfig(em()); }
    MouseHitBlobAsset& HitRecord() {
        Ecs::Entity e;
        em().CreateEntityQuery({Ecs::ReadOnly<MouseHitData>()}).TryGetSingletonEntity(e);
        return em().GetComponentData<MouseHitData>(e).HitAsset.Value();
    }
};

}  // namespace FluxTest
