// The dirt's draw submission: exactly the attached and falling pieces, in listing order, with
// their positions and rotations, whether the copy runs on one thread or is split over workers.

#include <algorithm>
#include <cmath>
#include <random>

#include "FluxFixture.h"
#include "engine/assets/MeshData.h"
#include "engine/render/Renderer.h"
#include "washing/flux/DirtDrawPass.h"
#include "washing/flux/DirtGuide.h"
#include "washing/flux/DirtKernels.h"

namespace FluxTest {
namespace {

struct DrawCase {
    const char* name;
    int pieces;
    // The state of piece i of n.
    EDirtState (*state)(int i, int n);
};

EDirtState Attached(int, int) {
    return EDirtState::Attach;
}
EDirtState Parked(int, int) {
    return EDirtState::OutOfSight;
}
EDirtState EveryState(int i, int) {
    return static_cast<EDirtState>(i % 4);
}
// Hidden runs that end chunks and whole chunks: the copy must stop at each chunk's last drawn row.
EDirtState HiddenRuns(int i, int) {
    return (i / 700) % 3 == 2 ? EDirtState::FallComplete : EDirtState::Fall;
}
EDirtState Scattered(int i, int) {
    static std::vector<EDirtState> states = [] {
        std::mt19937 gen(7);
        std::vector<EDirtState> s(200000);
        for (auto& x : s) x = static_cast<EDirtState>(gen() % 4);
        return s;
    }();
    return states[size_t(i)];
}

const DrawCase kCases[] = {
    {"all attached, one thread", 3000, Attached},
    {"all parked, one thread", 3000, Parked},
    {"every state, one thread", 3000, EveryState},
    {"hidden runs, one thread", 3000, HiddenRuns},
    {"all attached, split", DirtDrawPass::kParallelRows + 5000, Attached},
    {"all parked, split", DirtDrawPass::kParallelRows + 5000, Parked},
    {"hidden runs, split", DirtDrawPass::kParallelRows + 5000, HiddenRuns},
    {"scattered, split", DirtDrawPass::kParallelRows + 5000, Scattered},
};

TEST_F(FluxFixture, DrawSubmitsAttachedAndFallingPiecesInListingOrder) {
    Engine::Renderer& renderer = Engine::Renderer::Instance();
    Ecs::RenderMesh look;
    look.Mesh = renderer.RegisterMesh(std::make_shared<Engine::MeshData>());
    int round = 0;
    for (const DrawCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string list = "draw" + std::to_string(round++);
        texts["LvConfig/" + list] = ListOf(c.pieces);
        ASSERT_EQ(LoadAndSpawn(list, 400), c.pieces);
        FluxWorld::SetDirtLook(em(), Config().DirtPrefab, look);

        std::vector<Engine::InstanceRecord> expected;
        Ecs::Run(em(), DirtWriteQuery(em()), [&](const Ecs::ChunkView& chunk, int first) {
            auto* pos = chunk.Write<Ecs::Position>();
            auto* rot = chunk.Write<Ecs::Rotation>();
            auto* move = chunk.Write<DirtMoveData>();
            for (int i = 0; i < chunk.Count(); ++i) {
                const int k = first + i;
                move[i].DirtState = c.state(k, c.pieces);
                rot[i].Value = Engine::Quat{float(k), 0, 0, 1};
                if (IsDirtVisible(move[i].DirtState))
                    expected.push_back({pos[i].Value, rot[i].Value});
            }
        });

        DirtDrawPass pass;
        renderer.DiscardSubmissions();
        EXPECT_EQ(pass.Submit(em(), 0), expected.size());
        auto got = renderer.SubmittedInstances();
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(got[i].position, expected[i].position) << "record " << i;
            ASSERT_EQ(got[i].rotation.x, expected[i].rotation.x) << "record " << i;
        }
        renderer.DiscardSubmissions();
    }
}

// A world with nothing to draw is skipped until the spawner places pieces again; the pieces of
// the next level are drawn from their first frame.
TEST_F(FluxFixture, DrawSkipsAWorldWithoutVisibleDirtUntilPiecesArePlaced) {
    Engine::Renderer& renderer = Engine::Renderer::Instance();
    Ecs::RenderMesh look;
    look.Mesh = renderer.RegisterMesh(std::make_shared<Engine::MeshData>());
    texts["LvConfig/a"] = ListOf(5000);
    DirtDrawPass pass;
    auto submit = [&] {
        renderer.DiscardSubmissions();
        const size_t n = pass.Submit(em(), Spawner().Placements());
        EXPECT_EQ(renderer.SubmittedInstances().size(), n);
        renderer.DiscardSubmissions();
        return n;
    };
    Load("a");
    Frame();  // the list is read and the first batch placed
    FluxWorld::SetDirtLook(em(), Config().DirtPrefab, look);
    EXPECT_EQ(submit(), 2000u);
    while (loadReports.empty()) {
        Frame();
        submit();
    }
    EXPECT_EQ(submit(), 5000u);

    flux.SetState(EFluxState::Play);
    flux.CleanAllDirt();
    Frame();
    EXPECT_EQ(submit(), 0u);
    EXPECT_EQ(submit(), 0u);

    Load("a");  // the same level again: every piece reused
    Frame();
    EXPECT_EQ(submit(), 5000u);
}

// Pieces on the far side of the model from the eye are left out, in the same copy, by the normal
// each got from its list, turned with the piece; falling pieces and pieces without a normal are
// always drawn, and without a view nothing is left out.
TEST_F(FluxFixture, DrawLeavesOutAttachedPiecesFacingAwayFromTheEye) {
    Engine::Renderer& renderer = Engine::Renderer::Instance();
    Ecs::RenderMesh look;
    look.Mesh = renderer.RegisterMesh(std::make_shared<Engine::MeshData>());
    // The eye on +Z, 10 units out; the pieces at the origin.
    const float half = std::sqrt(0.5f);
    struct Case {
        const char* name;
        Engine::Vec3 normal;  // at rest, in the list
        Engine::Quat turn;    // the piece's rotation (the model's turn while attached)
        EDirtState state;
        bool drawn;
    };
    const Case cases[] = {
        {"facing the eye", {0, 0, 1}, Engine::Quat::Identity(), EDirtState::Attach, true},
        {"facing away", {0, 0, -1}, Engine::Quat::Identity(), EDirtState::Attach, false},
        {"side on", {1, 0, 0}, Engine::Quat::Identity(), EDirtState::Attach, true},
        // 0.2 of the way past side on is within the margin, 0.5 is not.
        {"just past the outline",
         {0.98f, 0, -0.2f},
         Engine::Quat::Identity(),
         EDirtState::Attach,
         true},
        {"well past the outline",
         {0.866f, 0, -0.5f},
         Engine::Quat::Identity(),
         EDirtState::Attach,
         false},
        // Turned a half turn about +Y, the back comes to the front and the front goes round.
        {"back turned to the front",
         {0, 0, -1},
         Engine::Quat{0, 1, 0, 0},
         EDirtState::Attach,
         true},
        {"front turned away", {0, 0, 1}, Engine::Quat{0, 1, 0, 0}, EDirtState::Attach, false},
        {"quarter turn, side to the front",
         {-1, 0, 0},
         Engine::Quat{0, half, 0, half},
         EDirtState::Attach,
         true},
        {"falling, facing away", {0, 0, -1}, Engine::Quat::Identity(), EDirtState::Fall, true},
        {"no normal", {0, 0, 0}, Engine::Quat::Identity(), EDirtState::Attach, true},
    };
    std::string list;
    for (size_t i = 0; i < std::size(cases); ++i) list += "0,0,0;";
    std::string normals;
    for (const Case& c : cases)
        normals += std::to_string(c.normal.x) + "," + std::to_string(c.normal.y) + "," +
                   std::to_string(c.normal.z) + ";";
    texts["LvConfig/facing"] = list;
    texts["LvConfig/facing.normals"] = normals;
    ASSERT_EQ(LoadAndSpawn("facing"), int(std::size(cases)));
    FluxWorld::SetDirtLook(em(), Config().DirtPrefab, look);
    for (size_t i = 0; i < std::size(cases); ++i) {
        em().SetComponentData(Piece(int(i)), Ecs::Rotation{cases[i].turn});
        em().SetComponentData(Piece(int(i)), DirtMoveData{cases[i].state, {}});
        // Told apart in the records by their x.
        em().SetComponentData(Piece(int(i)), Ecs::Position{{float(i) * 1e-3f, 0, 0}});
    }

    DirtView view;
    view.eye = {0, 0, 10};
    view.cull = true;
    DirtDrawPass pass;
    renderer.DiscardSubmissions();
    pass.Submit(em(), 0, view);
    std::vector<float> drawn;
    for (const Engine::InstanceRecord& r : renderer.SubmittedInstances())
        drawn.push_back(r.position.x);
    renderer.DiscardSubmissions();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const bool found = std::find(drawn.begin(), drawn.end(), float(i) * 1e-3f) != drawn.end();
        EXPECT_EQ(found, cases[i].drawn);
    }

    // No view: everything attached or falling.
    DirtDrawPass plain;
    EXPECT_EQ(plain.Submit(em(), 0), std::size(cases));
    renderer.DiscardSubmissions();
}

// A world large enough to be split over the workers, under a view: the far side's pieces are
// left out as one thread leaves them out (IsDirtDrawn row by row), in listing order, for normals
// that face the eye and away in runs (whole chunks' words of each) and scattered, and any state.
TEST_F(FluxFixture, SplitDrawUnderAViewLeavesOutTheFarSideAsOneThreadDoes) {
    Engine::Renderer& renderer = Engine::Renderer::Instance();
    Ecs::RenderMesh look;
    look.Mesh = renderer.RegisterMesh(std::make_shared<Engine::MeshData>());
    const int pieces = DirtDrawPass::kParallelRows + 5000;
    std::mt19937 gen(11);
    std::string normals;
    for (int i = 0; i < pieces; ++i) {
        const bool runAway = (i / 900) % 3 == 1;
        const bool away = i < pieces / 2 ? runAway : gen() % 2 == 0;
        normals += away ? "0,0,-1;" : "0,0.6,0.8;";
    }
    texts["LvConfig/split"] = ListOf(pieces);
    texts["LvConfig/split.normals"] = normals;
    ASSERT_EQ(LoadAndSpawn("split", 400), pieces);
    FluxWorld::SetDirtLook(em(), Config().DirtPrefab, look);

    DirtView view;
    view.eye = {0, 2, 40};
    view.cull = true;
    const float marginSq = view.margin * view.margin;
    std::vector<Engine::InstanceRecord> expected;
    Ecs::Run(em(), DirtWriteQuery(em()), [&](const Ecs::ChunkView& chunk, int first) {
        auto* pos = chunk.Write<Ecs::Position>();
        auto* rot = chunk.Write<Ecs::Rotation>();
        auto* move = chunk.Write<DirtMoveData>();
        const DirtNormal* normal = chunk.Read<DirtNormal>();
        for (int i = 0; i < chunk.Count(); ++i) {
            const int k = first + i;
            move[i].DirtState = Scattered(k, pieces);
            rot[i].Value = Engine::Quat{float(k), 0, 0, 1}.Normalized();
            if (IsDirtDrawn(pos, rot, move, normal, i, view, marginSq))
                expected.push_back({pos[i].Value, rot[i].Value});
        }
    });
    ASSERT_GT(expected.size(), 1000u);

    DirtDrawPass pass;
    renderer.DiscardSubmissions();
    EXPECT_EQ(pass.Submit(em(), 0, view), expected.size());
    auto got = renderer.SubmittedInstances();
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i].position, expected[i].position) << "record " << i;
        ASSERT_EQ(got[i].rotation.x, expected[i].rotation.x) << "record " << i;
    }
    renderer.DiscardSubmissions();
}

// Every piece of a world is on the far side: nothing is drawn, but the pass keeps looking, since
// they come round as the model turns.
TEST_F(FluxFixture, DrawKeepsLookingWhileEveryPieceIsOnTheFarSide) {
    Engine::Renderer& renderer = Engine::Renderer::Instance();
    Ecs::RenderMesh look;
    look.Mesh = renderer.RegisterMesh(std::make_shared<Engine::MeshData>());
    texts["LvConfig/back"] = ListOf(100);
    std::string normals;
    for (int i = 0; i < 100; ++i) normals += "0,0,-1;";
    texts["LvConfig/back.normals"] = normals;
    ASSERT_EQ(LoadAndSpawn("back"), 100);
    FluxWorld::SetDirtLook(em(), Config().DirtPrefab, look);
    DirtView view;
    view.eye = {0, 0, 50};
    view.cull = true;
    DirtDrawPass pass;
    renderer.DiscardSubmissions();
    EXPECT_EQ(pass.Submit(em(), Spawner().Placements(), view), 0u);
    // Half a turn: all of them face the eye now.
    for (Ecs::Entity e : Dirt()) em().SetComponentData(e, Ecs::Rotation{{0, 1, 0, 0}});
    EXPECT_EQ(pass.Submit(em(), Spawner().Placements(), view), 100u);
    renderer.DiscardSubmissions();
}

// The look stays with the template: the pieces carry none, and both the dirt pass and the
// remaining-dirt guide draw them with the template's.
TEST_F(FluxFixture, PiecesAreDrawnWithTheirTemplatesLook) {
    Engine::Renderer& renderer = Engine::Renderer::Instance();
    Ecs::RenderMesh look;
    look.Mesh = renderer.RegisterMesh(std::make_shared<Engine::MeshData>());
    texts["LvConfig/look"] = ListOf(30);
    ASSERT_EQ(LoadAndSpawn("look"), 30);
    ASSERT_TRUE(FluxWorld::SetDirtLook(em(), Config().DirtPrefab, look));
    EXPECT_FALSE(FluxWorld::SetDirtLook(em(), Piece(0), look));  // a piece is no template
    for (Ecs::Entity e : Dirt()) EXPECT_FALSE(em().HasComponent<DirtLook>(e));
    renderer.DiscardSubmissions();
    DirtDrawPass pass;
    EXPECT_EQ(pass.Submit(em(), 0), 30u);
    renderer.DiscardSubmissions();
    Put(Piece(3), {0, -6, 0}, EDirtState::FallComplete);
    DirtGuide guide;
    guide.SetOn(true);
    guide.Step(em(), 0.0f);
    EXPECT_EQ(guide.Pieces().size(), 29u);
    EXPECT_EQ(renderer.SubmittedInstances().size(), 29u);
    renderer.DiscardSubmissions();
}

}  // namespace
}  // namespace FluxTest
