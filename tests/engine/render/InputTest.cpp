/*
 * Checks how Input turns finger events, a scripted drag or a scripted click into down, move and up
 * flags for each frame. BeginFrame opens a frame, finger events are fed into it, and the flags and
 * Position are read before the next BeginFrame. The touch table drives this through Apply, while
 * the scripted tests queue their touches first and let BeginFrame play them back. Input is one
 * shared instance, so each test calls Reset before using it.
 */
#include "engine/input/Input.h"
#include "engine/input/ScriptedClick.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace Engine;

namespace {

// One frame of platform events and the first-touch flags expected after it.
struct Step {
    std::string events;  // "d<id>" down, "m<id>" move, "u<id>" up, "c" cancel, in order
    bool down, move, up;
    float x;  // expected Position().x (0 when no touch)
};

// Reads a letter and an optional digit per event, so "d2m2" gives finger 2 a down and a move in
// the same frame. The ++i consumes the digit; without one the id is 0, as for "c". With x = 20,
// finger 1 lands at 120.
void Apply(Input& in, const std::string& events, float x) {
    for (size_t i = 0; i < events.size(); ++i) {
        char op = events[i];
        int id = i + 1 < events.size() && isdigit(events[i + 1]) ? events[++i] - '0' : 0;
        Vec2 p{x + id * 100.0f, 50};
        if (op == 'd') in.FingerDown(id, p);
        if (op == 'm') in.FingerMove(id, p);
        if (op == 'u') in.FingerUp(id, p);
        if (op == 'c') in.CancelTouches();
    }
}

TEST(InputTouch, FirstTouchEdgesPerFrame) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // Events of finger n land at x = frame*10 + n*100.
    const Case cases[] = {
        {"press, hold, drag, release, idle",
         {{"d1", true, true, false, 100},
          {"", false, true, false, 100},  // held still: still a move, same position
          {"m1", false, true, false, 120},
          {"u1", false, true, true, 130},
          {"", false, false, false, 0}}},
        {"second finger is ignored, also after the first lifts",
         {{"d1", true, true, false, 100},
          {"d2m2", false, true, false, 100},
          {"u1", false, true, true, 120},
          {"m2", false, false, false, 0},
          {"u2", false, false, false, 0},
          {"d2", true, true, false, 250}}},
        {"tap within one frame", {{"d1u1", true, true, true, 100}, {"", false, false, false, 0}}},
        {"cancel (focus lost) ends the touch",
         {{"d1", true, true, false, 100},
          {"c", false, true, true, 100},
          {"", false, false, false, 0}}},
    };
    for (const Case& c : cases) {
        Input& in = Input::Instance();
        // Frame numbers start again at 1 for each case, so nothing of the previous case's touches
        // may remain.
        in.Reset();
        uint64_t frame = 0;
        for (const Step& s : c.steps) {
            in.BeginFrame(++frame);
            // The counter has already advanced, so frame 1 gives 0 and frame 6 gives 50, which
            // puts finger 2 at 250.
            float x = static_cast<float>(frame - 1) * 10.0f;
            Apply(in, s.events, x);
            SCOPED_TRACE(std::string(c.name) + ", frame " + std::to_string(frame));
            EXPECT_EQ(in.IsDown(), s.down);
            EXPECT_EQ(in.IsMove(), s.move);
            EXPECT_EQ(in.IsUp(), s.up);
            EXPECT_FLOAT_EQ(in.Position().x, s.x);
        }
    }
}

TEST(InputTouch, ScriptedDragReplaysByFrame) {
    Input& in = Input::Instance();
    in.Reset();
    in.QueueDrag(5, {0, 0}, {30, 60}, 3);
    std::string seen;
    for (uint64_t f = 1; f <= 10; ++f) {
        in.BeginFrame(f);
        // Press and release frames report a move as well, so IsMove is asked last; asked first, it
        // would turn D and U into M.
        seen += in.IsDown() ? 'D' : in.IsUp() ? 'U' : in.IsMove() ? 'M' : '.';
        // The press is on frame 5, so frame 7 is the second of three moves: two thirds of (30, 60)
        // is (20, 40).
        if (f == 7) {
            EXPECT_EQ(in.Position(), Vec2(20, 40));
        }
    }
    EXPECT_EQ(seen, "....DMMMU.");
    EXPECT_EQ(in.PendingScripted(), 0u);
}

TEST(InputTouch, BackKeyAndUiHookLastOneFrame) {
    Input& in = Input::Instance();
    in.Reset();
    EXPECT_FALSE(in.IsPointerOverUi());
    in.SetPointerOverUiHook([](Vec2 p) { return p.y > 100; });
    in.BeginFrame(1);
    in.FingerDown(1, {10, 150});
    in.BackKeyPressed();
    EXPECT_TRUE(in.IsPointerOverUi());
    EXPECT_TRUE(in.BackKeyDown());
    in.BeginFrame(2);
    EXPECT_FALSE(in.BackKeyDown());
    // TopLeft flips y against this height, 960 - 150 = 810, and leaves x alone.
    in.SetScreenHeight(960);
    EXPECT_EQ(in.TopLeft({10, 150}), Vec2(10, 810));
    in.Reset();
}

TEST(InputTouch, ScriptedClickTextAndReplay) {
    struct Case {
        const char* text;
        std::optional<ScriptedClick> expected;
    };
    const Case cases[] = {
        {"120,340@7", ScriptedClick{120, 340, 7}},
        {"12.5,0@0", ScriptedClick{12.5f, 0, 0}},
        {"120,340", std::nullopt},    // no frame
        {"120@7,340", std::nullopt},  // frame before the comma
        {"x,340@7", std::nullopt},
        {"120,340@", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<ScriptedClick> got = ParseScriptedClick(c.text);
        // A mismatch ends the test here, so after the next line both optionals hold a value and
        // can be dereferenced.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (!got) continue;
        EXPECT_EQ(got->x, c.expected->x);
        EXPECT_EQ(got->y, c.expected->y);
        EXPECT_EQ(got->frame, c.expected->frame);
    }

    // Pressed on its frame, released on the next, at the bottom-left pixel of the same point.
    Input& in = Input::Instance();
    in.Reset();
    // The click's y counts from the top; with height 960, y 100 becomes 860 in Input's bottom-up
    // coordinates.
    QueueScriptedClick(in, {30, 100, 3}, 960);
    std::string seen;
    for (uint64_t f = 1; f <= 5; ++f) {
        in.BeginFrame(f);
        seen += in.IsDown() ? 'D' : in.IsUp() ? 'U' : in.IsMove() ? 'M' : '.';
        if (f == 3) {
            EXPECT_EQ(in.Position(), Vec2(30, 860));
        }
    }
    EXPECT_EQ(seen, "..DU.");
    in.Reset();
}

}  // namespace
