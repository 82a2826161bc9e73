// The water gun's drag: clamping at the screen's sides, the ray every third drag frame, the
// second drag continuing from the first one's pose, the rest pose after the hide animation, and
// the whole gun staying on screen at the drag's limits for every window shape.

#include "GameFixture.h"
#include "audio/VibratorTool.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "framework/message/MessageID.h"
#include "levels/gun/TurnBoost.h"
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
    // The top speed, and a little more for the frames already held at the side.
    const float top = std::min(gun->GunPosRangeX.Width() / 2, gun->ModelRotateSpeed);
    EXPECT_GE(world.speed, top);
    EXPECT_LT(world.speed, top * 1.1f);
    EXPECT_FLOAT_EQ(gun->ActorTrans->LocalPosition().y, 0.6f);
    EXPECT_FLOAT_EQ(gun->ActorTrans->LocalPosition().z, 3.0f);
}

// Held at a side the model turns faster and faster, up to twice the offset's speed after about
// a second; let go, it eases back to the offset's speed (the gun stays where it was left).
TEST_F(WaterGunDrag, HeldAtASideTheTurnSpeedsUpAndEasesBackOnRelease) {
    const float top = std::min(gun->GunPosRangeX.Width() / 2, gun->ModelRotateSpeed);
    // Down in the middle, pushed far right at once, and held there until frame 90.
    Engine::Input::Instance().QueueScripted({1, Engine::PointerPhase::Down, {W / 2, H / 2}});
    Engine::Input::Instance().QueueScripted({2, Engine::PointerPhase::Move, {W * 3, H / 2}});
    Engine::Input::Instance().QueueScripted({90, Engine::PointerPhase::Up, {W * 3, H / 2}});
    Run(1, 3);
    const float early = world.speed;
    Run(4, 30);
    EXPECT_GT(world.speed, early);
    Run(31, 89);  // about 1.5 s held in all
    EXPECT_NEAR(world.speed, TurnBoost::kMax * top, 1e-4f);
    Run(90, 90 + 6);
    EXPECT_LT(world.speed, TurnBoost::kMax * top);
    EXPECT_GT(world.speed, top);
    Run(97, 97 + 30);
    EXPECT_NEAR(world.speed, top, 1e-4f);
}

// A level won with the gun pushed to a side, then the next one started by "Next": its model
// stands still until the player pushes the gun again, as on a fresh start. The turn speed used
// to stay at the last level's (the gun's rest pose comes back after its hide animation, the
// speed did not), so the next model turned on its own with the gun in the middle.
TEST_F(WaterGunDrag, TheNextLevelStartsWithoutTheLastLevelsTurn) {
    Engine::Input::Instance().QueueDrag(1, {W / 2, H / 2}, {W * 3, H / 2}, 3);
    Run(1, 4);
    ASSERT_GT(world.speed, 0.0f);
    gun->StopAction();  // the level is won
    EXPECT_EQ(world.speed, 0.0f);
    gun->ResetPositionAndRotation();  // the hide animation has ended
    gun->StartAction();               // the next level starts
    Run(5, 20);
    EXPECT_EQ(world.speed, 0.0f);
}

TEST(TurnBoost, RampsWhileHeldEasesOffAndDropsAtOnceForTheGlow) {
    struct Case {
        const char* what;
        float startFactor;
        bool held, glow;
        float seconds;
        float factor;
    };
    const Case cases[] = {
        {"held half the ramp", 1.0f, true, false, TurnBoost::kRampSeconds / 2, 1.5f},
        {"held long", 1.0f, true, false, 3.0f, TurnBoost::kMax},
        {"let go, half the ease", TurnBoost::kMax, false, false, TurnBoost::kEaseSeconds / 2, 1.5f},
        {"let go long", TurnBoost::kMax, false, false, 2.0f, 1.0f},
        {"glow comes into view while held", TurnBoost::kMax, true, true, 0.02f, 1.0f},
    };
    for (const Case& c : cases) {
        TurnBoost boost{c.startFactor};
        float f = boost.factor;
        for (float t = 0; t < c.seconds - 1e-4f; t += 0.01f) f = boost.Step(c.held, c.glow, 0.01f);
        EXPECT_NEAR(f, c.factor, 0.02f) << c.what;
    }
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

// The gun model on screen, at the corners of its drag range, for a tall phone, a small phone and
// a landscape window: every vertex of the shown gun lands inside the window, in front of the
// camera.
struct WindowShape {
    int width, height;
};

class WaterGunOnScreen : public GameFixture, public ::testing::WithParamInterface<WindowShape> {
protected:
    void SetUp() override {
        // The gun reads the window's size when it sets itself up.
        Engine::Renderer::Instance().SetWindowSize(GetParam().width, GetParam().height);
        GameFixture::SetUp();
        StartLevels();
        gun = WaterGun::Instance();
        ASSERT_NE(gun, nullptr);
        ASSERT_NE(gun->GunObj(), nullptr);
        gun->StartAction();
    }
    void TearDown() override {
        GameFixture::TearDown();
        Engine::Renderer::Instance().SetWindowSize(540, 960);
    }

    // The screen rectangle of every mesh of the shown gun (min x, min y, max x, max y), and the
    // nearest depth in front of the camera.
    struct ScreenRect {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f, nearest = 1e9f;
    };
    ScreenRect GunRect() const {
        ScreenRect r;
        const Engine::Camera* cam = Engine::Camera::Main();
        EXPECT_NE(cam, nullptr);
        if (!cam) return r;
        const std::vector<Engine::MeshFilter*> filters =
            gun->GunObj()->GetComponentsInChildren<Engine::MeshFilter>(true);
        EXPECT_FALSE(filters.empty());
        for (const Engine::MeshFilter* f : filters) {
            if (!f->mesh) continue;
            for (const Engine::Vec3& v : f->mesh->positions) {
                const Engine::Vec3 s = cam->WorldToScreenPoint(f->transform()->TransformPoint(v));
                r.x0 = std::min(r.x0, s.x);
                r.y0 = std::min(r.y0, s.y);
                r.x1 = std::max(r.x1, s.x);
                r.y1 = std::max(r.y1, s.y);
                r.nearest = std::min(r.nearest, s.z);
            }
        }
        return r;
    }

    WaterGun* gun = nullptr;
};

TEST_P(WaterGunOnScreen, WholeGunStaysInsideTheWindowAtTheDragLimits) {
    const float w = static_cast<float>(GetParam().width);
    const float h = static_cast<float>(GetParam().height);
    const Engine::Vec2 centre{w / 2, h / 2};
    // Far past every side and corner, so the drag clamps at its limits; back to the rest pose
    // between two drags.
    const Engine::Vec2 limits[] = {{-3 * w, 0},     {4 * w, 0},       {0, -3 * h},
                                   {0, 4 * h},      {-3 * w, -3 * h}, {4 * w, -3 * h},
                                   {-3 * w, 4 * h}, {4 * w, 4 * h},   {0, 0}};
    uint64_t frame = 1;
    for (const Engine::Vec2& to : limits) {
        MessageCenter::SendMessage(MessageID::WATER_GUN_EXIT_COMPLETE);
        Engine::Input::Instance().QueueDrag(frame, centre, centre + to, 4);
        for (uint64_t end = frame + 5; frame <= end; ++frame) {
            Engine::GameClock::BeginFrame(1.0f / 60);
            Engine::Input::Instance().BeginFrame(frame);
            gun->Step(1.0f / 60);
        }
        const ScreenRect r = GunRect();
        const std::string at = "drag to (" + std::to_string(to.x) + ", " + std::to_string(to.y) +
                               ") at " + std::to_string(GetParam().width) + "x" +
                               std::to_string(GetParam().height);
        EXPECT_GE(r.x0, 0) << at;
        EXPECT_LE(r.x1, w) << at;
        EXPECT_GE(r.y0, 0) << at;
        EXPECT_LE(r.y1, h) << at;
        EXPECT_GT(r.nearest, 0.1f) << at;
    }
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, WaterGunOnScreen,
                         ::testing::Values(WindowShape{540, 960}, WindowShape{360, 640},
                                           WindowShape{1280, 720}),
                         [](const ::testing::TestParamInfo<WindowShape>& shape) {
                             return std::to_string(shape.param.width) + "x" +
                                    std::to_string(shape.param.height);
                         });

}  // namespace
