// A washing world in steady play allocates nothing per frame: the four systems (with their jobs,
// the release events and their playback) and the draw submission of the dirt. Steady means a
// frame like the frames before it: the same number of pieces, one piece washed off per frame.
// Jobs that run inline allocate nothing; jobs split over the workers allocate per job.

#include <gtest/gtest.h>

#include <memory>

#include "CountingAllocator.h"
#include "engine/assets/Primitives.h"
#include "engine/render/Renderer.h"
#include "washing/FluxFixture.h"
#include "washing/flux/DirtDrawPass.h"

namespace FluxTest {
namespace {

struct SteadyPlay : FluxFixture {
    // The draw submission as the game's washing controller does it.
    DirtDrawPass dirtPass;
    Ecs::RenderMeshPass otherPass{{Ecs::TypeOf<Tag_Dirt>()}};
    std::vector<Ecs::Entity> pieces;
    int next = 0;
    size_t drawn = 0;  // pieces the last frame submitted

    // `n` pieces in play, drawn with a cube, the model not turning.
    void Start(int n) {
        texts["LvConfig/p"] = ListOf(n);
        ASSERT_EQ(LoadAndSpawn("p"), n);
        flux.SetState(EFluxState::Play);
        flux.SetRotateSpeed(0);
        Engine::Renderer& gpu = Engine::Renderer::Instance();
        Ecs::RenderMesh look;
        look.Mesh =
            gpu.RegisterMesh(std::make_shared<Engine::MeshData>(Engine::Primitives::Cube()));
        look.Material = gpu.CreateMaterial(Engine::Material{});
        // The dirt pass draws the template's look.
        FluxWorld::SetDirtLook(em(), Config().DirtPrefab, look);
        pieces = Dirt();
    }
    // One frame of play: the hit on the next piece (the points are 1 apart, so it washes off
    // that piece alone), the world's systems, the dirt handed to the renderer, the frame's end.
    void PlayFrame() {
        flux.SetHitData(true, Pos(pieces[size_t(next++)]));
        Frame();
        drawn = dirtPass.Submit(em(), Spawner().Placements());
        otherPass.Submit(em());
        Engine::Renderer::Instance().DiscardSubmissions();
    }
};

TEST_F(SteadyPlay, SmallWorldFrameAllocatesNothing) {
    SKIP_WITHOUT_ALLOCATION_COUNT();
    Start(2000);  // jobs run inline
    for (int i = 0; i < 20; ++i) PlayFrame();
    const int cleanedBefore = cleanReports;
    EXPECT_EQ(AllocCount::During([&] {
                  for (int i = 0; i < 20; ++i) PlayFrame();
              }),
              0);
    EXPECT_EQ(cleanReports - cleanedBefore, 20);  // really washing: one piece a frame
    EXPECT_GT(drawn, 1900u);                      // and drawing what is still there
}

// Jobs split over the workers still allocate per job (its record, its task, its chunk list, the
// join of two dependencies, the command-buffer chain of a thread raising its first event) but
// never per piece: a frame of a world of 80,000 pieces makes about two dozen.
TEST_F(SteadyPlay, LargeWorldFrameAllocatesPerJobNotPerPiece) {
    SKIP_WITHOUT_ALLOCATION_COUNT();
    Start(80000);
    for (int i = 0; i < 20; ++i) PlayFrame();
    const int cleanedBefore = cleanReports;
    const long long frames = 20;
    const long long allocations = AllocCount::During([&] {
        for (int i = 0; i < frames; ++i) PlayFrame();
    });
    EXPECT_LE(allocations, frames * 2 * 16);  // two jobs a frame, at most 16 blocks each
    EXPECT_EQ(cleanReports - cleanedBefore, 20);
    EXPECT_GT(drawn, 79000u);
}

}  // namespace
}  // namespace FluxTest
