// The input's pointer interceptors, which the desktop ad overlays use to take touches: a
// swallowed touch never shows in the touch state, whatever its fingers do meanwhile.

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"

using Engine::Input;
using Engine::Vec2;

namespace {

struct Interceptors : ::testing::Test {
    void SetUp() override { in.Reset(); }
    void TearDown() override { in.Reset(); }
    // Any touch state the game or the UI could read this frame.
    bool Seen() const { return in.IsDown() || in.IsMove() || in.IsUp() || in.IsTouching(); }
    Input& in = Input::Instance();
    uint64_t frame = 1;
    void NextFrame() { in.BeginFrame(frame++); }
};

TEST_F(Interceptors, SwallowedTouchIsInvisibleUntilItLiftsAndBlocksOtherFingers) {
    std::vector<Vec2> asked;
    in.AddPointerInterceptor([&](Vec2 p) {
        asked.push_back(p);
        return p.y < 100;  // the bottom strip
    });

    NextFrame();
    in.FingerDown(7, {50, 40});
    EXPECT_TRUE(in.IsSwallowing());
    EXPECT_FALSE(Seen());
    in.FingerMove(7, {300, 500});
    in.FingerDown(8, {300, 500});  // a second finger while the first is swallowed: ignored
    EXPECT_FALSE(Seen());
    NextFrame();
    in.FingerUp(8, {300, 500});
    in.FingerUp(7, {300, 500});
    EXPECT_FALSE(in.IsSwallowing());
    EXPECT_FALSE(Seen());

    // Outside the strip the touch is the game's as usual.
    NextFrame();
    in.FingerDown(9, {300, 500});
    EXPECT_TRUE(in.IsDown());
    EXPECT_TRUE(in.IsTouching());
    in.FingerUp(9, {300, 500});
    EXPECT_TRUE(in.IsUp());
    ASSERT_EQ(asked.size(), 2u);  // asked once per new first touch, never for the second finger
    EXPECT_EQ(asked[0].x, 50);
}

TEST_F(Interceptors, ScriptedTouchesAreAskedAndRemovedInterceptorsAreNot) {
    int calls = 0;
    auto id = in.AddPointerInterceptor([&](Vec2) {
        ++calls;
        return true;
    });
    in.QueueScripted({1, Engine::PointerPhase::Down, {10, 10}});
    in.QueueScripted({2, Engine::PointerPhase::Up, {10, 10}});
    NextFrame();
    EXPECT_FALSE(Seen());
    NextFrame();
    EXPECT_FALSE(Seen());
    EXPECT_EQ(calls, 1);

    in.RemovePointerInterceptor(id);
    NextFrame();
    in.FingerDown(3, {10, 10});
    EXPECT_TRUE(in.IsDown());
    EXPECT_EQ(calls, 1);
}

TEST_F(Interceptors, CancelEndsASwallowedTouch) {
    in.AddPointerInterceptor([](Vec2) { return true; });
    NextFrame();
    in.FingerDown(1, {10, 10});
    in.CancelTouches();
    EXPECT_FALSE(in.IsSwallowing());
    EXPECT_FALSE(Seen());  // a cancel of a touch nobody saw ends nothing
}

}  // namespace
