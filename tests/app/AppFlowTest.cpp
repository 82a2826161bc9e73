// The app entry's start-up order and frame step, and the game flow's timing around a completed
// level.

#include <algorithm>

#include "GameFixture.h"
#include "app/AppEntry.h"
#include "audio/SoundManager.h"
#include "economy/SkinViewManager.h"
#include "framework/message/MessageID.h"
#include "java/desktop/DesktopPlatform.h"
#include "levels/LevelControl_Cha.h"
#include "ui/screens/RegisterScreens.h"
#include "ui/widgets/WidgetTemplates.h"

namespace {

using Engine::Java::Desktop::DesktopSdk;

// Fixture that runs the app entry on a desktop platform which records its SDK calls. The level
// manager works on the fixture's world, whose progress the tests report by hand with ReportLoaded
// and Release, so a level moves on only when a test says so.
class AppFlow : public GameFixture {
protected:
    // This static method hides the one in the base class, so GameFixture's has to be called by
    // name. Widgets and screens are registered once for the whole suite, not for each test.
    static void SetUpTestSuite() {
        GameFixture::SetUpTestSuite();
        RegisterUIWidgets();
        RegisterScreens();
    }

    // The platform and the world are in place before any start-up step can use them, and
    // recordCalls is on because CallIndex searches that record. RunStartup is left to the tests.
    void SetUp() override {
        GameFixture::SetUp();
        Engine::Java::Desktop::DesktopSdkOptions options;
        options.recordCalls = true;
        sdk = Engine::Java::Desktop::InstallDesktopPlatform(options);
        main = _scene->Find("Main")->AddComponent<Main>();
        LevelManager::Instance().UseWorld(&world);
    }

    // Index of the first recorded SDK call of that method, or -1.
    int CallIndex(const std::string& method) const {
        const auto& calls = sdk->Calls();
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i].method == method) return static_cast<int>(i);
        return -1;
    }

    std::shared_ptr<DesktopSdk> sdk;
    Main* main = nullptr;
};

TEST_F(AppFlow, StartUpInitialisesEveryManagerBeforeTheMenuThenBannerAndMusic) {
    main->RunStartup();
    // Compared as a whole list, so the order counts as well as the presence of each step.
    const std::vector<std::string> expected = {
        "RozezaConfig",        "ConfigManger",         "SoundManager",    "UIManager",
        "PlayerData",          "SkinManager",          "SkinViewManager", "LevelManager",
        "GameManager",         "GameAnalyticsManager", "GameADManager",   "AdsController",
        "RewardWindowManager", "LaunchGame",           "ShowBannerAD",    "PlayMusic"};
    EXPECT_EQ(main->CompletedSteps(), expected);

    // The effects: the pacing values were asked before the banner, the three screens are open
    // and the normal track's level is loading behind them.
    ASSERT_GE(CallIndex("GetConfigInt"), 0);
    // The assertion before this is needed: if GetConfigInt were never called, its index of -1
    // would pass as earlier. A missing banner call fails by itself, since no index is below -1.
    EXPECT_LT(CallIndex("GetConfigInt"), CallIndex("openBannerADBottom"));
    UIManager& ui = UIManager::Instance();
    EXPECT_TRUE(ui.IsTheUIShowing("MenuUI"));
    EXPECT_TRUE(ui.IsTheUIShowing("SettingUI"));
    EXPECT_TRUE(ui.IsTheUIShowing("CoinUI"));
    EXPECT_EQ(LevelManager::Instance().LevelMode(), ELevelMode::Normal);
    EXPECT_EQ(LevelManager::Instance().LevelState(), ELevelState::Load);
    ASSERT_EQ(SkinViewManager::Instance().SkinViewList().size(), 1u);  // one free preview view
    EXPECT_EQ(SkinViewManager::Instance().SkinViewList()[0]->RequestType, EShowSkinType::None);
    EXPECT_EQ(world.initializeCount, 1);
    ASSERT_EQ(world.configs.size(), 1u);
    // A second start-up that did its work again would load another level and add a second entry to
    // world.configs.
    main->RunStartup();  // once only
    EXPECT_EQ(world.configs.size(), 1u);
}

TEST_F(AppFlow, BackKeyStepsTheSchedulerThenHandsTheExitToTheSdk) {
    main->RunStartup();
    const uint32_t before = Scheduler::Instance().CurrentFrame();
    // Drops the calls made during start-up, so an "exit" found below comes from the back key.
    sdk->ClearCalls();
    Engine::Input::Instance().BackKeyPressed();
    main->FrameStep();
    EXPECT_EQ(Scheduler::Instance().CurrentFrame(), before + 1);
    EXPECT_GE(CallIndex("exit"), 0);
    // The desktop stand-in asks before quitting, as phone SDKs do.
    EXPECT_FALSE(sdk->ExitRequested());
    const auto yes = Engine::Java::Desktop::AdOverlays::ExitYesButton();
    sdk->Overlays().Press(yes.x + yes.w / 2, yes.y + yes.h / 2);
    EXPECT_TRUE(sdk->ExitRequested());
}

TEST_F(AppFlow, ResultScreenOpensTwoAndAHalfSecondsAfterCompletion) {
    struct Case {
        ELevelMode mode;
        int winMessages;
    };
    // Both modes run in one app, without a new set-up between them. Normal has to come first:
    // start-up leaves the level manager in that mode, and nothing in the loop switches back to it.
    for (const Case c : {Case{ELevelMode::Normal, 1}, Case{ELevelMode::Challenge, 0}}) {
        SCOPED_TRACE(c.mode == ELevelMode::Normal ? "normal" : "challenge");
        main = _scene->Find("Main")->GetComponent<Main>();
        if (!main->Started()) main->RunStartup();
        int wins = 0;
        // Kept in a variable because the same callback has to be handed to RemoveListener. It
        // refers to wins, a local of this pass, so it must be removed before the pass ends.
        auto onWin = Extend::Event::Callback<>::FromFunctor([&wins] { ++wins; });
        MessageCenter::AddListener(MessageID::LEVEL_NOR_WIN, onWin);
        LevelManager& levels = LevelManager::Instance();
        if (c.mode == ELevelMode::Challenge) {
            levels.LvControl_Cha()->SetCurProgress(100);  // reach the first challenge level
            levels.LvControl_Cha()->UnlockLevel(levels.LvControl_Cha()->MinLvID());
            levels.ChooseLevel(ELevelMode::Challenge, levels.LvControl_Cha()->MinLvID());
        }
        ASSERT_EQ(levels.LevelMode(), c.mode);
        world.ReportLoaded(10);
        GameManager::Instance().StartGame();
        EXPECT_TRUE(UIManager::Instance().IsTheUIShowing("GameUI"));
        // Read before completion, because on the normal track CurLvID moves to the next level as
        // soon as this one is done.
        const uint32_t id = levels.LvControl_Current()->CurLvID();

        // A release of 9 against a load of 10 is enough: the level completes within three steps,
        // without waiting for the last one.
        world.Release(9);
        for (int i = 0; i < 3; ++i) Step(0.125f);
        ASSERT_EQ(levels.LevelState(), ELevelState::Complete);
        // CurCompleteLvData still names the finished level, even where CurLvID has already gone on
        // to id + 1.
        EXPECT_EQ(GameManager::Instance().CurCompleteLvData->ID, id);
        EXPECT_FALSE(UIManager::Instance().IsTheUIShowing("GameUI"));
        EXPECT_FALSE(UIManager::Instance().IsTheUIShowing("SettingUI"));
        EXPECT_EQ(wins, c.winMessages);
        // The normal track moves on at once; a challenge level stays current.
        EXPECT_EQ(levels.LvControl_Current()->CurLvID(),
                  c.mode == ELevelMode::Normal ? id + 1 : id);

        // 2.5 s of game time after the completion step, not a step earlier (steps of 1/8 s add
        // up exactly in single precision).
        for (int i = 0; i < 19; ++i) Step(0.125f);
        // 19 steps of 0.125 s make 2.375 s, and the next one reaches 2.5 s. The exact count also
        // ties the completion to the last of the three steps above; had it come a step sooner, the
        // screen would be open here.
        EXPECT_FALSE(UIManager::Instance().IsTheUIShowing("GameOverUI"));
        Step(0.125f);
        EXPECT_TRUE(UIManager::Instance().IsTheUIShowing("GameOverUI"));

        // "Next" replays the challenge level, or plays the next normal one, at once.
        GameManager::Instance().ToNextLevel();
        EXPECT_FALSE(UIManager::Instance().IsTheUIShowing("GameOverUI"));
        world.ReportLoaded(10);
        // No StartGame is called this time: after ToNextLevel the level goes to Play once it is
        // loaded. A level loaded behind the menu stops at LoadComplete instead, as the next test
        // shows.
        EXPECT_EQ(levels.LevelState(), ELevelState::Play);
        EXPECT_EQ(levels.LvControl_Current()->CurLvID(),
                  c.mode == ELevelMode::Normal ? id + 1 : id);
        MessageCenter::RemoveListener(MessageID::LEVEL_NOR_WIN, onWin);
        GameManager::Instance().BackToMenu(EBackToMenuType::InGame);
        world.ReportLoaded(10);
        EXPECT_TRUE(UIManager::Instance().IsTheUIShowing("MenuUI"));
    }
}

TEST_F(AppFlow, BackFromTheResultMovesOnWithoutStarting) {
    main->RunStartup();
    LevelManager& levels = LevelManager::Instance();
    world.ReportLoaded(1);
    GameManager::Instance().StartGame();
    const uint32_t id = levels.LvControl_Current()->CurLvID();
    world.Release(1);
    FlushScheduler();
    GameManager::Instance().BackToMenu(EBackToMenuType::Settlement);
    world.ReportLoaded(1);
    EXPECT_EQ(levels.LevelState(), ELevelState::LoadComplete);
    // Completion has already moved the track on by one. Going back to the menu must not move it
    // again, which would give id + 2.
    EXPECT_EQ(levels.LvControl_Current()->CurLvID(), id + 1);
    EXPECT_TRUE(UIManager::Instance().IsTheUIShowing("MenuUI"));
    EXPECT_FALSE(UIManager::Instance().IsTheUIShowing("GameOverUI"));
    // Any other value does nothing at all.
    GameManager::Instance().BackToMenu(static_cast<EBackToMenuType>(7));
    EXPECT_EQ(levels.LevelState(), ELevelState::LoadComplete);
}

}  // namespace
