// Whether another part of the model shuts a piece off from the eye or the jet.

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "levels/GuideSight.h"

namespace {

TEST(GuideSight, APieceBehindAnotherPartIsShutOffOneOnTheNearFaceIsNot) {
    Engine::Scene scene{"sight"};
    Engine::Scene::SetActive(&scene);
    // A backrest: a slab 2 wide, 1 high, 0.2 deep, its near face at z = 0.1, the eye at z = 5.
    Engine::GameObject* back = Engine::GameObject::Create("Backrest");
    back->SetLayer(Engine::Layers::LevelObj);
    back->AddComponent<Engine::BoxCollider>()->SetSize({2, 1, 0.2f});
    const Engine::Vec3 eye{0, 0, 5};
    struct Case {
        const char* what;
        Engine::Vec3 piece;
        float tolerance;
        bool shut;
    };
    const Case cases[] = {
        {"on the near face", {0.3f, 0.2f, 0.1f}, GuideSight::kSeenTolerance, false},
        {"just off the near face", {0.3f, 0.2f, 0.13f}, GuideSight::kSeenTolerance, false},
        {"on the seat behind it", {0.3f, 0, -0.6f}, GuideSight::kSeenTolerance, true},
        {"on its far face", {0.3f, 0, -0.1f}, GuideSight::kSeenTolerance, true},
        // Just behind it: hidden from the eye, but a jet hit on the near face washes it.
        {"just behind it, for the eye", {0, 0.3f, -0.15f}, GuideSight::kSeenTolerance, true},
        {"just behind it, for the jet", {0, 0.3f, -0.15f}, GuideSight::JetReach(), false},
        {"beside it in the open", {1.5f, 0, -0.6f}, GuideSight::kSeenTolerance, false},
        {"at the eye itself", eye, GuideSight::kSeenTolerance, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GuideSight::ShutOff(eye, c.piece, c.tolerance), c.shut) << c.what;

    // Only the level model shuts pieces off: the same slab on another layer does not.
    back->SetLayer(Engine::Layers::Default);
    EXPECT_FALSE(GuideSight::ShutOff(eye, {0.3f, 0, -0.6f}, GuideSight::kSeenTolerance));
    Engine::Scene::SetActive(nullptr);
}

}  // namespace
