// The water gun's drag: clamping at the screen's sides, the ray every third drag frame, the
// second drag continuing from the first one's pose, and the rest pose after the hide animation.

#include "GameFixture.h"
#include "audio/VibratorTool.h"
#include "engine/physics/BoxCollider.h"
#include "framework/message/MessageID.h"
#include "levels/gun/WaterGun.h"

namespace {

class WaterGunDrag : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        StartLevels();
        gun = WaterGun::Instance();
        ASSERT_NE(gun, nullptr);
        gun->StartAction();
    }

    // A wall on the level model's layer, right in front of the gun.
    void AddTarget() {
        Engine::GameObject* wall = Engine::GameObject::Create("Wall");
        wall->SetLayer(Engine::Layers::LevelObj);
        wall->transform()->SetPosition({0, 0.6f, 0});
        wall->AddComponent<Engine::BoxCollider>()->SetSize({20, 20, 0.2f});
    }

    // Runs the gun for the frames from `from` to `to` with the queued touches.
    void Run(uint64_t from, uint64_t to) {
        for (uint64_t f = from; f <= to; ++f) {
            Engine::GameClock::BeginFrame(1.0f / 60);
            Engine::Input::Instance().BeginFrame(f);
            gun->Step(1.0f / 60);
        }
    }

    WaterGun* gun = nullptr;
    const float W = 540, H = 960;  // the renderer's window size without a window
};

TEST_F(WaterGunDrag, NoTouchChangesNothing) {
    const Engine::Vec3 before = gun->ActorTrans->LocalPosition();
    Run(1, 10);
    EXPECT_EQ(Engine::Input::Instance().Position().x, 0.0f);
    EXPECT_EQ(gun->ActorTrans->LocalPosition().x, before.x);
    EXPECT_EQ(gun->ShootCount(), 0u);
    EXPECT_TRUE(world.hits.empty());
}

TEST_F(WaterGunDrag, FarDragClampsAtHalfTheRangeAndTheTopSpeed) {
    Engine::Input::Instance().QueueDrag(1, {W / 2, H / 2}, {W * 3, H * 4}, 5);
    Run(1, 5);
    const float half = 0.5f * gun->Screenfactor * W;
    EXPECT_FLOAT_EQ(gun->MousePosDelta().x, half);
    EXPECT_FLOAT_EQ(gun->ActorTrans->LocalPosition().x, gun->GunPosRangeX.Width() / 2);
    EXPECT_NEAR(gun->ActorTrans->LocalEulerAngles().x, gun->ActorRotRange.max, 1e-3f);
    EXPECT_FLOAT_EQ(world.speed, std::min(gun->GunPosRangeX.Width() / 2, gun->ModelRotateSpeed));
    EXPECT_FLOAT_EQ(gun->ActorTrans->LocalPosition().y, 0.6f);
    EXPECT_FLOAT_EQ(gun->ActorTrans->LocalPosition().z, 3.0f);
}

TEST_F(WaterGunDrag, RayEveryThirdDragFrameAndPulsesWhileHitting) {
    AddTarget();
    // Down at frame 1 and a finger held still until the up at frame 11.
    Engine::Input::Instance().QueueScripted({1, Engine::PointerPhase::Down, {W / 2, H / 2}});
    Engine::Input::Instance().QueueScripted({11, Engine::PointerPhase::Up, {W / 2, H / 2}});
    VibratorTool* vibrator = VibratorTool::Instance();
    ASSERT_NE(vibrator, nullptr);
    std::vector<uint64_t> castFrames;
    for (uint64_t f = 1; f <= 10; ++f) {
        const uint64_t before = gun->ShootCount();
        Run(f, f);
        if (gun->ShootCount() != before) castFrames.push_back(f);
        // The first hit frame pulses at once (the pulse itself goes out at the tool's update).
        if (f == 1) {
            EXPECT_EQ(vibrator->PendingCountdown(), 2);
        }
    }
    // The countdown starts at 1, so the first drag frame casts.
    EXPECT_EQ(castFrames, (std::vector<uint64_t>{1, 4, 7, 10}));
    ASSERT_FALSE(world.hits.empty());
    EXPECT_TRUE(world.hits.back().isHit);
    EXPECT_NEAR(world.hits.back().position.z, 0.1f, 1e-3f);
    EXPECT_TRUE(gun->HitModel());

    Run(11, 11);  // the finger lifts: nothing is hit any more
    EXPECT_FALSE(world.hits.back().isHit);
    EXPECT_FALSE(gun->HitModel());
    // The countdown carries over to the next touch (the lift frame counted as a drag frame).
    Engine::Input::Instance().QueueDrag(12, {W / 2, H / 2}, {W / 2, H / 2}, 3);
    Run(12, 12);
    EXPECT_EQ(gun->ShootCount(), 4u);
    Run(13, 13);
    EXPECT_EQ(gun->ShootCount(), 5u);
}

TEST_F(WaterGunDrag, SecondDragContinuesUntilTheHideAnimationResetsThePose) {
    Engine::Input::Instance().QueueDrag(1, {W / 2, H / 2}, {W / 2 + 60, H / 2}, 3);
    Run(1, 5);
    const float afterFirst = gun->MousePosDelta().x;
    EXPECT_FLOAT_EQ(afterFirst, 60);
    Engine::Input::Instance().QueueDrag(6, {100, H / 2}, {140, H / 2}, 2);
    Run(6, 9);
    EXPECT_FLOAT_EQ(gun->MousePosDelta().x, 100);

    MessageCenter::SendMessage(MessageID::WATER_GUN_EXIT_COMPLETE);
    EXPECT_EQ(gun->MousePosDelta().x, 0);
    EXPECT_EQ(gun->ActorTrans->Position().x, 0);
    Engine::Input::Instance().QueueDrag(10, {100, H / 2}, {130, H / 2}, 2);
    Run(10, 13);
    EXPECT_FLOAT_EQ(gun->MousePosDelta().x, 30);
}

TEST_F(WaterGunDrag, TouchesAreIgnoredOutsidePlay) {
    gun->StopAction();
    EXPECT_FALSE(world.hits.empty() ? true : world.hits.back().isHit);
    const size_t hits = world.hits.size();
    Engine::Input::Instance().QueueDrag(1, {W / 2, H / 2}, {W, H / 2}, 3);
    Run(1, 5);
    EXPECT_EQ(gun->ShootCount(), 0u);
    EXPECT_EQ(world.hits.size(), hits);
}

TEST_F(WaterGunDrag, EquippingTheShownSkinChangesNothing) {
    const uint32_t shown = gun->GunSkinID();
    EXPECT_EQ(shown, SkinManager::Instance().GetCurSkin(ESkinType::Gun));
    MessageCenter::SendMessage(MessageID::CHECK_SKIN_CHANGE_GUN);
    EXPECT_EQ(gun->GunSkinID(), shown);
    SkinManager::Instance().UnlockSkinAndSetCurrent(ESkinType::Gun, 1002);
    MessageCenter::SendMessage(MessageID::CHECK_SKIN_CHANGE_GUN);
    EXPECT_EQ(gun->GunSkinID(), 1002u);
}

}  // namespace
