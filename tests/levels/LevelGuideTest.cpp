// The remaining-dirt guide: when it switches on and off, and which side its arrow takes.

#include <gtest/gtest.h>

#include <vector>

#include "levels/LevelGuide.h"

namespace {

TEST(LevelGuide, SwitchesOnForTheLastPiecesOrAfterALateIdleAndOffWhenPlayEnds) {
    struct Case {
        const char* what;
        int32_t released, threshold;
        float idleSeconds;  // spent without a release after reaching `released`
        bool on;
    };
    const Case cases[] = {
        {"start of a level", 0, 9900, 0, false},
        {"6 % left", 9306, 9900, 0, false},
        {"5 % left", 9405, 9900, 0, true},
        {"tiny level: 3 pieces left", 7, 10, 0, true},
        {"idle early in the level", 2000, 9900, 30, false},
        {"idle late in the level", 8500, 9900, LevelGuide::kIdleSeconds + 0.1f, true},
        {"short idle late in the level", 8500, 9900, LevelGuide::kIdleSeconds - 0.5f, false},
        {"nothing loaded", 0, 0, 10, false},
    };
    for (const Case& c : cases) {
        LevelGuide guide;
        guide.Update(c.released, c.threshold, true, 0.016f);
        bool on = guide.On();
        for (float t = 0; t < c.idleSeconds; t += 0.1f)
            on = guide.Update(c.released, c.threshold, true, 0.1f);
        EXPECT_EQ(on, c.on) << c.what;
    }

    // Once on it stays on while the player keeps washing, and goes off with the play.
    LevelGuide guide;
    EXPECT_TRUE(guide.Update(9700, 9900, true, 0.016f));
    EXPECT_TRUE(guide.Update(9701, 9900, true, 0.016f));
    EXPECT_FALSE(guide.Update(9900, 9900, false, 0.016f));
    EXPECT_EQ(guide.Side(), EGuideSide::None);
    EXPECT_FALSE(guide.Update(0, 9900, true, 0.016f)) << "the next play starts with it off";
}

TEST(LevelGuide, ArrowPointsTheWayRoundOnlyWhenNoPieceIsInReach) {
    const Engine::Vec3 camera{0, 2.3f, 5.8f};
    struct Case {
        const char* what;
        std::vector<Engine::Vec3> pieces;
        EGuideSide side;
    };
    const Case cases[] = {
        {"all in front", {{0.2f, 0, 0.5f}, {-0.3f, 0.2f, 0.4f}}, EGuideSide::None},
        {"back right: turn the model the other way",
         {{0.4f, 0, -0.5f}, {0.3f, 0.1f, -0.4f}},
         EGuideSide::Left},
        {"back left", {{-0.4f, 0, -0.5f}, {-0.2f, 0.3f, -0.6f}}, EGuideSide::Right},
        {"half at the back", {{0.4f, 0, -0.5f}, {0.4f, 0, 0.5f}}, EGuideSide::None},
        {"none left", {}, EGuideSide::None},
    };
    for (const Case& c : cases) EXPECT_EQ(LevelGuide::SideFor(c.pieces, camera), c.side) << c.what;

    // Pieces in front but shut off from the player count as out of the way. A turn that brings
    // them to the middle shows them square to the camera and the gun, whichever arrow showed
    // before: a right side face seen edge-on is turned left, the way the arrow also says once
    // the same pieces have gone round the back on the right.
    const std::vector<Engine::Vec3> rightSide{{0.5f, 0, 0.3f}, {0.4f, 0.1f, 0.2f}};
    const LevelGuide::BlockedTest all = [](const Engine::Vec3&) { return true; };
    EXPECT_EQ(LevelGuide::SideFor(rightSide, camera), EGuideSide::None);
    EXPECT_EQ(LevelGuide::SideFor(rightSide, camera, all), EGuideSide::Left);
    EXPECT_EQ(LevelGuide::SideFor(rightSide, camera, all, EGuideSide::Right), EGuideSide::Left);
    const std::vector<Engine::Vec3> mixed{{0.4f, 0, -0.5f}, {-0.4f, 0, 0.3f}, {-0.3f, 0, 0.3f}};
    EXPECT_EQ(LevelGuide::SideFor(mixed, camera, all, EGuideSide::Left), EGuideSide::Left)
        << "out of the way on both sides about evenly: the turn goes on the way it was going";
    EXPECT_EQ(LevelGuide::SideFor(mixed, camera, all), EGuideSide::Right);
    const LevelGuide::BlockedTest none = [](const Engine::Vec3&) { return false; };
    EXPECT_EQ(LevelGuide::SideFor(mixed, camera, none), EGuideSide::None);

    // A lamp on the middle of a roof, a little behind the axis, shut off from the jet: it is not
    // round the back, so the arrow keeps its side as the model turns it to and fro across the
    // axis; seen in plain view it asks for no turn at all.
    for (const float x : {-0.05f, 0.05f}) {
        const std::vector<Engine::Vec3> lamp{{x, 0.9f, -0.08f}, {x, 0.95f, -0.1f}};
        EXPECT_EQ(LevelGuide::SideFor(lamp, camera, all, EGuideSide::Left), EGuideSide::Left) << x;
        EXPECT_EQ(LevelGuide::SideFor(lamp, camera, none), EGuideSide::None) << x;
    }

    // Many pieces: an even spread of at most kSampleCap is looked at. While any of them is in
    // plain view the glow says where to aim: no arrow, even with two thirds round the back.
    std::vector<Engine::Vec3> many(5000, Engine::Vec3{0.2f, 0, 0.5f});
    for (size_t i = 0; i < many.size(); i += 3) many[i] = {0.3f, 0, -0.5f};  // a third at the back
    size_t asked = 0;
    const LevelGuide::BlockedTest counting = [&](const Engine::Vec3&) { return ++asked, false; };
    bool inView = false;
    EXPECT_EQ(LevelGuide::SideFor(many, camera, counting, EGuideSide::None, &inView),
              EGuideSide::None);
    EXPECT_TRUE(inView);
    EXPECT_LE(asked, LevelGuide::kSampleCap);
    for (size_t i = 1; i < many.size(); i += 3) many[i] = {0.3f, 0, -0.5f};  // two thirds
    EXPECT_EQ(LevelGuide::SideFor(many, camera), EGuideSide::None);
    for (size_t i = 2; i < many.size(); i += 3) many[i] = {0.3f, 0, -0.5f};  // all
    EXPECT_EQ(LevelGuide::SideFor(many, camera, {}, EGuideSide::None, &inView), EGuideSide::Left);
    EXPECT_FALSE(inView);

    // A guide that is off shows no arrow, whatever the pieces.
    LevelGuide off;
    off.Aim(cases[1].pieces, camera);
    EXPECT_EQ(off.Side(), EGuideSide::None);
    EXPECT_FALSE(off.GlowInView());
}

// The arrow never says "turn" while the glow is in reach, and it keeps its side until the other
// side has been asked for kFlipAims aims in a row: pieces going to and fro across the middle do
// not make it flicker.
TEST(LevelGuide, ArrowGivesWayToTheGlowAndChangesSidesOnlyWhenAskedAgainAndAgain) {
    const Engine::Vec3 camera{0, 2.3f, 5.8f};
    const std::vector<Engine::Vec3> backRight{{0.4f, 0, -0.5f}, {0.3f, 0.1f, -0.4f}};
    const std::vector<Engine::Vec3> backLeft{{-0.4f, 0, -0.5f}, {-0.2f, 0.3f, -0.6f}};
    const std::vector<Engine::Vec3> oneInFront{{0.4f, 0, -0.5f}, {0.1f, 0.2f, 0.5f}};
    LevelGuide guide;
    ASSERT_TRUE(guide.Update(9800, 9900, true, 0.016f));
    guide.Aim(backRight, camera);
    EXPECT_EQ(guide.Side(), EGuideSide::Left);
    EXPECT_FALSE(guide.GlowInView());

    guide.Aim(oneInFront, camera);
    EXPECT_EQ(guide.Side(), EGuideSide::None) << "a glowing piece in reach: no arrow";
    EXPECT_TRUE(guide.GlowInView());

    guide.Aim(backRight, camera);
    ASSERT_EQ(guide.Side(), EGuideSide::Left);
    // Two aims ask for the right, one swings back: the count starts again.
    guide.Aim(backLeft, camera);
    guide.Aim(backLeft, camera);
    guide.Aim(backRight, camera);
    EXPECT_EQ(guide.Side(), EGuideSide::Left);
    for (int aim = 1; aim < LevelGuide::kFlipAims; ++aim) {
        guide.Aim(backLeft, camera);
        EXPECT_EQ(guide.Side(), EGuideSide::Left) << "aim " << aim;
    }
    guide.Aim(backLeft, camera);
    EXPECT_EQ(guide.Side(), EGuideSide::Right);
}

// Early in a level, a player spraying a clean side gets the turn hint after kHintSeconds
// without a piece coming off; the next piece that comes off takes it away. Late in the level
// the guide itself takes over.
TEST(LevelGuide, TurnHintComesAfterAnIdleSpellBelowTheLateShareAndGoesWithTheNextRelease) {
    struct Case {
        const char* what;
        int32_t released;
        float idleSeconds;
        bool due;
    };
    const Case cases[] = {
        {"early, idle long enough", 2000, LevelGuide::kHintSeconds + 0.2f, true},
        {"early, idle too short", 2000, LevelGuide::kHintSeconds - 0.5f, false},
        {"late: the guide's own idle rule", 8500, LevelGuide::kHintSeconds + 0.2f, false},
    };
    for (const Case& c : cases) {
        LevelGuide guide;
        guide.Update(c.released, 9900, true, 0.016f);
        for (float t = 0; t < c.idleSeconds; t += 0.1f) guide.Update(c.released, 9900, true, 0.1f);
        EXPECT_EQ(guide.HintDue(), c.due) << c.what;
        guide.SetHint(true);
        EXPECT_EQ(guide.Hint(), c.due) << c.what;
        guide.Update(c.released + 1, 9900, true, 0.016f);
        EXPECT_FALSE(guide.Hint()) << c.what << ": a piece came off";
    }
    LevelGuide ended;
    ended.Update(10, 9900, true, 0.016f);
    for (int i = 0; i < 40; ++i) ended.Update(10, 9900, true, 0.1f);
    ended.SetHint(true);
    ended.Update(10, 9900, false, 0.016f);
    EXPECT_FALSE(ended.Hint()) << "the play ended";
}

}  // namespace
