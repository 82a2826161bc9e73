// The dirt's draw submission: exactly the attached and falling pieces, in listing order, with
// their positions and rotations, whether the copy runs on one thread or is split over workers.

#include <random>

#include "FluxFixture.h"
#include "engine/assets/MeshData.h"
#include "engine/render/Renderer.h"
#include "washing/flux/DirtDrawPass.h"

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
        em().SetComponentData(Config().DirtPrefab, look);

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
    em().SetComponentData(Config().DirtPrefab, look);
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

}  // namespace
}  // namespace FluxTest
