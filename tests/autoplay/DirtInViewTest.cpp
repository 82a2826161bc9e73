// The biggest patch of dirt in view, as reported to scripted players: the crowd of pieces, not
// the middle of all of them (two patches at a model's two ends have a clean middle).

#include <gtest/gtest.h>

#include <vector>

#include "autoplay/DirtInView.h"

namespace {

std::vector<Engine::Vec2> Crowd(Engine::Vec2 at, int n, float spread) {
    std::vector<Engine::Vec2> out;
    for (int i = 0; i < n; ++i)
        out.push_back({at.x + spread * static_cast<float>(i % 3 - 1),
                       at.y + spread * static_cast<float>(i / 3 % 3 - 1)});
    return out;
}

TEST(DirtInView, BiggestPatchIsTheCrowdNotTheMiddle) {
    std::vector<Engine::Vec2> seen = Crowd({100, 200}, 30, 6);
    const std::vector<Engine::Vec2> small = Crowd({420, 700}, 12, 6);
    seen.insert(seen.end(), small.begin(), small.end());
    const App::DirtPatch patch = App::BiggestPatch(seen);
    EXPECT_EQ(patch.pieces, 30);
    EXPECT_NEAR(patch.x, 100, 3);
    EXPECT_NEAR(patch.y, 200, 3);

    // A crowd across a cell's border is one patch.
    const App::DirtPatch straddling = App::BiggestPatch(Crowd({120, 120}, 27, 10));
    EXPECT_EQ(straddling.pieces, 27);
    EXPECT_NEAR(straddling.x, 120, 4);

    EXPECT_EQ(App::BiggestPatch({}).pieces, 0);
}

}  // namespace
