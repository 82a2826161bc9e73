// The frame in which the cleaning system carries out the motion handed over by the motion system
// (one pass per chunk) against the frame in which the motion runs as its own job: a level played
// in both ways over many frames gives the same releases frame by frame, the same dirt, bit for
// bit, and the same draw submission.

#include <cstring>
#include <memory>
#include <random>

#include "FluxFixture.h"
#include "engine/assets/MeshData.h"
#include "engine/render/Renderer.h"
#include "washing/flux/DirtDrawPass.h"

namespace FluxTest {
namespace {

// Does nothing; between the motion and the cleaning system it keeps the motion from being
// handed over, so the world runs the motion job and the release job one after the other.
struct Spacer : Ecs::SystemBase {
    void OnUpdate() override {}
};

// Points on the unit sphere, dense enough that each hit releases dozens of pieces.
std::string SphereList(int n) {
    std::mt19937 gen(11);
    std::normal_distribution<float> d;
    std::vector<SurfacePoint> pts;
    for (int i = 0; i < n; ++i) {
        const Engine::Vec3 p = Engine::Vec3{d(gen), d(gen), d(gen)}.Normalized();
        pts.push_back({p.x, p.y, p.z});
    }
    return PointList::Write(pts);
}

struct PlayedWorld {
    Ecs::World world;
    FluxController flux;
    DirtDrawPass draw;
    int reports = 0;

    PlayedWorld(bool handOver, const std::string& list, Engine::MeshHandle mesh) {
        world.AddSystem<DirtMoveSystem>();
        if (!handOver) world.AddSystem<Spacer>();
        world.AddSystem<CleanDirtSystem>();
        world.AddSystem<SetPointBufferSystem>();
        world.AddSystem<SpawnDirtSystem>();
        FluxWorld::CreateSceneEntities(world);
        FluxResources res;
        res.LoadText = [list](const std::string&) { return std::optional<std::string>(list); };
        res.ConvertDirtTemplate = [mesh](Ecs::World& w, const std::string&) {
            Ecs::RenderMesh look;
            look.Mesh = mesh;
            return FluxWorld::CreateDirtTemplate(w.GetEntityManager(), look);
        };
        EXPECT_TRUE(flux.Initialize(world, res));
        bool loaded = false;
        flux.OnLoadComplete = Callback<int>::FromFunctor([&loaded](int) { loaded = true; });
        flux.OnDirtClean = Callback<>::FromFunctor([this] { ++reports; });
        flux.SetDirtObj("");
        flux.SetConfig("sphere");
        flux.SetState(EFluxState::Load);
        for (int i = 0; i < 200 && !loaded; ++i) world.Update(0.02f);
        EXPECT_TRUE(loaded);
        flux.SetState(EFluxState::Play);
    }

    // One frame of play and its draw submission, as the game runs it.
    std::vector<Engine::InstanceRecord> Frame(float dt) {
        Engine::Renderer& renderer = Engine::Renderer::Instance();
        world.Update(dt);
        draw.Submit(world.GetEntityManager(),
                    world.GetExistingSystem<SpawnDirtSystem>()->Placements());
        const auto submitted = renderer.SubmittedInstances();
        std::vector<Engine::InstanceRecord> drawn(submitted.begin(), submitted.end());
        renderer.DiscardSubmissions();
        return drawn;
    }

    // The dirt's components in listing order, as raw bytes.
    std::vector<std::byte> Dirt() {
        std::vector<std::byte> bytes;
        Ecs::EntityManager& em = world.GetEntityManager();
        Ecs::Run(em, DirtWriteQuery(em), [&](const Ecs::ChunkView& c, int) {
            auto append = [&](const void* p, size_t n) {
                const auto* b = static_cast<const std::byte*>(p);
                bytes.insert(bytes.end(), b, b + n);
            };
            const size_t n = size_t(c.Count());
            append(c.Read<Ecs::Position>(), n * sizeof(Ecs::Position));
            append(c.Read<Ecs::Rotation>(), n * sizeof(Ecs::Rotation));
            append(c.Read<DirtMoveData>(), n * sizeof(DirtMoveData));
        });
        return bytes;
    }
};

bool SameRecords(const std::vector<Engine::InstanceRecord>& a,
                 const std::vector<Engine::InstanceRecord>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0);
}

// Enough pieces that the jobs are split over the workers; the jet sweeps the sphere while it
// turns, stops now and then, and in the end the rest is cleared at once, as at a win.
TEST(FusedFrame, HandedOverMotionGivesTheSameFramesAsTheSeparateJobs) {
    const Engine::MeshHandle mesh =
        Engine::Renderer::Instance().RegisterMesh(std::make_shared<Engine::MeshData>());
    const std::string list = SphereList(60000);
    PlayedWorld fused(true, list, mesh);
    PlayedWorld apart(false, list, mesh);
    int releasingFrames = 0;
    for (int frame = 0; frame < 150; ++frame) {
        SCOPED_TRACE(frame);
        const float t = float(frame) * 0.05f;
        const bool hit = frame % 10 < 7;
        const Engine::Vec3 jet{std::cos(t), std::sin(t * 0.7f) * 0.8f, std::sin(t)};
        for (PlayedWorld* w : {&fused, &apart}) {
            w->flux.SetRotateSpeed(frame % 30 < 15 ? 2.0f : -0.5f);
            w->flux.SetHitData(hit, jet);
            if (frame == 140) w->flux.CleanAllDirt();
        }
        const int fusedBefore = fused.reports, apartBefore = apart.reports;
        // A frame of 1/60 s mostly, with some long ones so that pieces drop below the floor.
        const float dt = frame % 7 == 0 ? 0.1f : 1.0f / 60.0f;
        const auto fusedDrawn = fused.Frame(dt);
        const auto apartDrawn = apart.Frame(dt);
        ASSERT_EQ(fused.reports - fusedBefore, apart.reports - apartBefore);
        releasingFrames += fused.reports > fusedBefore;
        ASSERT_TRUE(SameRecords(fusedDrawn, apartDrawn));
        if (frame % 10 == 0) {
            ASSERT_TRUE(fused.Dirt() == apart.Dirt());
        }
    }
    EXPECT_GT(releasingFrames, 50);
    EXPECT_GT(fused.reports, 5000);
    EXPECT_TRUE(fused.Dirt() == apart.Dirt());
}

}  // namespace
}  // namespace FluxTest
