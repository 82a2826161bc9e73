#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "framework/singleton/ScenoSingleton.h"
#include "framework/singleton/Singleton.h"

namespace {

class CountingManager : public Singleton<CountingManager> {
public:
    static inline int constructed = 0;
    int initialized = 0;
    CountingManager() { ++constructed; }
    void Initialize() override { ++initialized; }
};

}  // namespace

TEST(Singleton, CreatedOnceOnFirstAccessAndNotInitialised) {
    // Nothing but this test touches the type, so it exists only once this test has run before
    // in the process (a repeated run).
    static bool ranBefore = false;
    EXPECT_EQ(CountingManager::constructed, ranBefore ? 1 : 0);
    ranBefore = true;
    CountingManager& first = CountingManager::Instance();
    EXPECT_EQ(&first, &CountingManager::Instance());
    EXPECT_EQ(CountingManager::constructed, 1);
    EXPECT_EQ(first.initialized, 0);
}

namespace game::audio {
// Sits in a named namespace because the created object is named after the full type, with dots for
// the double colons.
class ToneManager : public ScenoSingleton<ToneManager> {};
}  // namespace game::audio

namespace {
class PlacedTool : public ScenoSingleton<PlacedTool> {};
class Orphan : public ScenoSingleton<Orphan> {};

// A scene of its own per test; the singletons forget components of a destroyed scene.
class ScenoSingletonTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Scene::SetActive(&scene); }
    void TearDown() override { Engine::Scene::SetActive(nullptr); }
    Engine::Scene scene{"Test"};
};
}  // namespace

TEST_F(ScenoSingletonTest, CreatesOneObjectUnderMainNamedAfterTheType) {
    Engine::GameObject* main = Engine::GameObject::Create("Main");
    auto* tone = game::audio::ToneManager::Instance();
    ASSERT_NE(tone, nullptr);
    EXPECT_EQ(tone->gameObject()->Name(), "game.audio.ToneManager");
    EXPECT_EQ(tone->gameObject()->Parent(), main);
    EXPECT_EQ(game::audio::ToneManager::Instance(), tone);
    EXPECT_EQ(main->transform()->ChildCount(), 1u);
    EXPECT_EQ(scene.FindObjectsOfType<game::audio::ToneManager>().size(), 1u);
}

TEST_F(ScenoSingletonTest, FindsTheComponentPlacedInTheSceneFirstOneWins) {
    Engine::GameObject::Create("Main");
    auto* first = Engine::GameObject::Create("Tools")->AddComponent<PlacedTool>();
    Engine::GameObject::Create("More")->AddComponent<PlacedTool>();  // neither used nor destroyed
    EXPECT_EQ(PlacedTool::Instance(), first);
    EXPECT_EQ(scene.FindObjectsOfType<PlacedTool>().size(), 2u);
}

TEST_F(ScenoSingletonTest, NullWithoutMainAndForgottenOnQuit) {
    // The null result is not remembered: the same call succeeds below once Main exists.
    EXPECT_EQ(Orphan::Instance(), nullptr);
    Engine::GameObject::Create("Main");
    Orphan* created = Orphan::Instance();
    ASSERT_NE(created, nullptr);
    scene.SendApplicationQuit();
    // Forgotten, then found again in the scene rather than created a second time.
    EXPECT_EQ(Orphan::Instance(), created);
    EXPECT_EQ(scene.FindObjectsOfType<Orphan>().size(), 1u);
}
