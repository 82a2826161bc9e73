/*
 * Checks how skins are owned and equipped, and that both survive a restart. An unlock adds the id
 * to the list in memory, writes that list to the store as text and tells the subscribers;
 * equipping writes the current id. A restart is acted out either by building a separate control
 * from the store or by initialising the manager again. The manager is a singleton shared by the
 * tests, so each one begins by initialising it and ends by taking its subscriber off. The last
 * test covers loading models and icons by name.
 */
#include <string>
#include <utility>
#include <vector>

#include "EconomyFixture.h"
#include "economy/SkinManager.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"

namespace {

using Control = SkinManager::SkinControl;
using Ids = std::vector<uint32_t>;

class SkinManagerTest : public EconomyFixture {
protected:
    // Initialize reads the saved skins from the store, so it has to follow the base fixture's
    // set-up.
    void SetUp() override {
        EconomyFixture::SetUp();
        Skins().Initialize();
    }
    void TearDown() override {
        // The handler points back at this fixture, which the manager outlives. Removing it is also
        // done in tests that never added it, so an unknown handler has to be accepted.
        Skins().OnSkinUnlock.Remove(recorder);
        EconomyFixture::TearDown();
    }

    static SkinManager& Skins() { return SkinManager::Instance(); }
    // What a restart reads back: a control made from the store as it is now.
    static Ids RestartedList() { return Control(ESkinType::Gun, 1001).HasGotSkins; }

    std::vector<std::pair<ESkinType, uint32_t>> unlocks;
    // Kept as a member so that Add and Remove are given the same handler.
    SkinManager::SkinUnlockEvent::Handler recorder =
        SkinManager::SkinUnlockEvent::Handler::FromFunctor(
            [this](ESkinType type, uint32_t id) { unlocks.emplace_back(type, id); });
};

// The default skin is supplied in memory when nothing is saved, so merely reading the state must
// not create any key.
TEST_F(SkinManagerTest, FreshInstallOwnsAndEquipsTheDefaultSkinWithoutWriting) {
    Control gun(ESkinType::Gun, 1001);
    // Each skin type has its own pair of keys, made of a fixed beginning and the name of the type.
    EXPECT_EQ(gun.CUR_SKIN_KEY, "cur_skin_keyGun");
    EXPECT_EQ(gun.GOT_SKIN_KEY, "got_skin_keyGun");
    EXPECT_EQ(gun.HasGotSkins, Ids{1001});
    EXPECT_EQ(Skins().GetCurSkin(ESkinType::Gun), 1001u);
    EXPECT_TRUE(Skins().IsSkinUnlock(ESkinType::Gun, 1001));
    EXPECT_FALSE(Skins().IsSkinUnlock(ESkinType::Gun, 1005));
    for (const char* key : {"PlayerCoin", "cur_skin_keyGun", "got_skin_keyGun"})
        EXPECT_FALSE(Store().HasKey(key)) << key;
}

TEST_F(SkinManagerTest, UnlockedSkinsKeepTheirOrderAcrossARestart) {
    Skins().OnSkinUnlock.Add(recorder);
    Skins().UnlockSkin(ESkinType::Gun, 1005);
    Skins().UnlockSkin(ESkinType::Gun, 1003);
    // Every id is followed by a comma, the last one too. The order is that of unlocking, not of
    // the numbers: 1005 came before 1003.
    EXPECT_EQ(Store().GetString("got_skin_keyGun"), "1001,1005,1003,");
    EXPECT_EQ(RestartedList(), (Ids{1001, 1005, 1003}));
    // The write reached the database file, not only the store's memory.
    Engine::SettingsStore reopened(Store().File());
    EXPECT_EQ(reopened.GetString("got_skin_keyGun"), "1001,1005,1003,");
    EXPECT_EQ(unlocks, (std::vector<std::pair<ESkinType, uint32_t>>{{ESkinType::Gun, 1005},
                                                                    {ESkinType::Gun, 1003}}));
}

// The event is raised even though nothing changed, so subscribers must accept ids they already
// know. The saved list is left alone, which shows in the key still being absent.
TEST_F(SkinManagerTest, UnlockingAnOwnedSkinRaisesOnceAndWritesNothing) {
    Skins().OnSkinUnlock.Add(recorder);
    Skins().OnSkinUnlock.Add(recorder);  // an equal subscriber is kept once
    Skins().UnlockSkin(ESkinType::Gun, 1001);
    EXPECT_EQ(unlocks.size(), 1u);
    EXPECT_FALSE(Store().HasKey("got_skin_keyGun"));
}

TEST_F(SkinManagerTest, StoredListTextsReadAsIds) {
    struct Case {
        const char* text;
        Ids expected;
        bool logsError;
    };
    // The text is cut at the commas and empty pieces are skipped, so a doubled or missing last
    // comma does no harm. For "1001,abc,1005," the middle piece is logged and 1001 and 1005
    // remain. The last row is the largest 32-bit unsigned value, which a signed parse would not
    // hold.
    const Case cases[] = {
        {"1001,1005,", {1001, 1005}, false},
        {"1001,,1005,", {1001, 1005}, false},
        {"1001", {1001}, false},
        {"", {}, false},
        {"1001,1005,1001,", {1001, 1005}, false},  // a repeat is owned once
        {"1001,abc,1005,", {1001, 1005}, true},    // a damaged piece is dropped, the rest kept
        {"4294967295,", {4294967295u}, false},
    };
    for (const Case& c : cases) {
        // A new capture per row, so that the error of the damaged text is not counted for the rows
        // after it.
        Engine::LogCapture log;
        Store().SetString("got_skin_keyGun", c.text);
        EXPECT_EQ(RestartedList(), c.expected) << c.text;
        EXPECT_EQ(log.Count(Engine::LogLevel::Error) > 0, c.logsError) << c.text;
    }
}

TEST_F(SkinManagerTest, EquippingWritesAtOnceAndSurvivesARestart) {
    // Equipping does not add the skin to the owned list, as the check two lines down shows.
    Skins().SetCurSkin(ESkinType::Gun, 1007);  // ownership is the caller's business
    EXPECT_EQ(Store().GetInt("cur_skin_keyGun"), 1007);
    EXPECT_FALSE(Skins().IsSkinUnlock(ESkinType::Gun, 1007));
    Skins().Initialize();
    EXPECT_EQ(Skins().GetCurSkin(ESkinType::Gun), 1007u);

    Skins().UnlockSkinAndSetCurrent(ESkinType::Gun, 1009);
    Skins().Initialize();
    EXPECT_EQ(Skins().GetCurSkin(ESkinType::Gun), 1009u);
    EXPECT_TRUE(Skins().IsSkinUnlock(ESkinType::Gun, 1009));
}

TEST_F(SkinManagerTest, SkinModelsAreClonedUnderTheParentOrMissingIsLogged) {
    Engine::Scene scene("Skins");
    Engine::Scene::SetActive(&scene);
    Engine::GameObject* root = Engine::GameObject::Create("GunRoot");

    Engine::GameObject* gun = Skins().GetSkinObj(ESkinType::Gun, "TestGun", root->transform());
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->transform()->Parent(), root->transform());
    // Finding a child proves that the whole prefab was cloned, not just its root.
    EXPECT_NE(gun->transform()->Find("Barrel"), nullptr);

    Engine::LogCapture log;
    EXPECT_EQ(Skins().GetSkinObj(ESkinType::Gun, "NoSuchGun", root->transform()), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Prefabs/Gun/NoSuchGun"));
    // Still the one gun from before: a failed load leaves nothing under the parent.
    EXPECT_EQ(root->transform()->ChildCount(), 1u);
    EXPECT_EQ(SkinManager::GetSkinIconPath("Gun_05"), "Image/SkinIcon/Gun_05");
    EXPECT_EQ(SkinManager::GetSkinIcon("NoSuchIcon"), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Image/SkinIcon/NoSuchIcon"));
    // The scene is a local object, so the global pointer to it has to go before it does.
    Engine::Scene::SetActive(nullptr);
}

}  // namespace
