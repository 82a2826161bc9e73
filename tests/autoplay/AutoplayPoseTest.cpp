// The scripted player's drags against the real water gun: each drag continues from the pose the
// gun holds, also in a level that started while the player was busy with a tap ("Next" on the
// result starts the next level within the tap's frames), after the gun went back to its rest pose.

#include "../levels/GameFixture.h"
#include "autoplay/Autoplay.h"
#include "framework/message/MessageID.h"
#include "levels/gun/WaterGun.h"

namespace {

class AutoplayPose : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        StartLevels();
        gun = WaterGun::Instance();
        ASSERT_NE(gun, nullptr);
        Levels().SetLevelMode(ELevelMode::Normal);
    }

    static LevelManager& Levels() { return LevelManager::Instance(); }

    // The normal track's current level loaded and played.
    void PlayLevel() {
        world.ReportLoaded(kPieces);
        if (Levels().LevelState() != ELevelState::Play) Levels().LevelStart();
        ASSERT_EQ(Levels().LevelState(), ELevelState::Play);
    }

    // Frames as the game runs them: input, the player's look (when `player`), the gun.
    void Run(int frames, bool player = true) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            Engine::GameClock::BeginFrame(1.0f / 60);
            Engine::Input::Instance().BeginFrame(frame);
            if (player) autoplay.Tick(frame);
            gun->Step(1.0f / 60);
        }
    }

    // Frames until the player has queued `drags` more drags.
    void RunDrags(int drags) {
        const int until = autoplay.Drags() + drags;
        for (int guard = 0; autoplay.Drags() < until && guard < 4 * kDragFrames * drags; ++guard)
            Run(1);
        ASSERT_EQ(autoplay.Drags(), until);
    }

    // The level won, and the gun back at rest once its hide animation ends.
    void Win() {
        world.Release(kPieces);
        for (int i = 0; i < 4; ++i) Step();
        ASSERT_EQ(Levels().LevelState(), ELevelState::Complete);
        MessageCenter::SendMessage(MessageID::WATER_GUN_EXIT_COMPLETE);
    }

    static constexpr int32_t kPieces = 100;
    static constexpr int kDragFrames = 250;  // one of the player's drags and the lift after it
    WaterGun* gun = nullptr;
    App::Autoplay autoplay;
    uint64_t frame = 0;
};

TEST_F(AutoplayPose, EveryDragStartsFromTheGunsPoseHoweverTheNextLevelBegan) {
    struct Case {
        const char* what;
        bool lookedBetween;  // the player saw the level over before the next one began
    };
    for (const Case c :
         {Case{"seen between the levels", true}, Case{"next level begun during a tap", false}}) {
        SCOPED_TRACE(c.what);
        PlayLevel();
        RunDrags(1);
        Run(kDragFrames, false);
        const Engine::Vec3 left = gun->MousePosDelta();
        ASSERT_GT(std::abs(left.x) + std::abs(left.y), 20.0f) << "the first drag moved the gun";

        Win();
        EXPECT_EQ(gun->MousePosDelta().x, 0.0f) << "the gun is at rest for the next level";
        if (c.lookedBetween) Run(1);
        Levels().ToNextLv(true);
        PlayLevel();

        // Two drags in the next level, played out: the gun is where the player's sweep put it.
        RunDrags(2);
        Run(kDragFrames, false);
        const Engine::Vec3 pose = gun->MousePosDelta();
        EXPECT_NEAR(pose.x, autoplay.Pose().x, 1.0f);
        EXPECT_NEAR(pose.y, autoplay.Pose().y, 1.0f);
        Win();
        Run(1);
        Levels().ToNextLv(true);
    }
}

}  // namespace
