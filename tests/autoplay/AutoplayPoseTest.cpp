// The scripted player's drags against the real water gun: each drag continues from the pose the
// gun holds, also in a level that started while the player was busy with a tap ("Next" on the
// result starts the next level within the tap's frames), after the gun went back to its rest pose.

#include "AutoplayFixture.h"

namespace {

class AutoplayPose : public AutoplayFixture {
protected:
    // Frames as the game runs them, without the scheduler's timers: no guide is needed here.
    void Run(int frames, bool player = true) {
        for (int i = 0; i < frames; ++i) StepFrame(player, false);
    }

    // Frames until the player has queued `drags` more drags.
    void RunDrags(int drags) {
        const int until = autoplay.Drags() + drags;
        for (int guard = 0; autoplay.Drags() < until && guard < 4 * kDragFrames * drags; ++guard)
            Run(1);
        ASSERT_EQ(autoplay.Drags(), until);
    }

    static constexpr int32_t kPieces = 100;
    static constexpr int kDragFrames = 250;  // one of the player's drags and the lift after it
};

TEST_F(AutoplayPose, EveryDragStartsFromTheGunsPoseHoweverTheNextLevelBegan) {
    struct Case {
        const char* what;
        bool lookedBetween;  // the player saw the level over before the next one began
    };
    for (const Case c :
         {Case{"seen between the levels", true}, Case{"next level begun during a tap", false}}) {
        SCOPED_TRACE(c.what);
        PlayLevel(kPieces);
        RunDrags(1);
        Run(kDragFrames, false);
        const Engine::Vec3 left = gun->MousePosDelta();
        ASSERT_GT(std::abs(left.x) + std::abs(left.y), 20.0f) << "the first drag moved the gun";

        Win(kPieces);
        EXPECT_EQ(gun->MousePosDelta().x, 0.0f) << "the gun is at rest for the next level";
        if (c.lookedBetween) Run(1);
        Levels().ToNextLv(true);
        PlayLevel(kPieces);

        // Two drags in the next level, played out: the gun is where the player's sweep put it.
        RunDrags(2);
        Run(kDragFrames, false);
        const Engine::Vec3 pose = gun->MousePosDelta();
        EXPECT_NEAR(pose.x, autoplay.Pose().x, 1.0f);
        EXPECT_NEAR(pose.y, autoplay.Pose().y, 1.0f);
        Win(kPieces);
        Run(1);
        Levels().ToNextLv(true);
    }
}

}  // namespace
