#include <gtest/gtest-spi.h>

#include <vector>

#include "Config/LevelData.h"
#include "GameScreensFixture.h"
#include "engine/log/Log.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "framework/message/MessageID.h"
#include "ui/screens/CoinUI.h"

using namespace ScreensTest;

namespace {

class ScreenTemplates : public GameScreensFixture {
public:
    // For EXPECT_NONFATAL_FAILURE, whose statement runs outside the fixture's members.
    void TapPath(const std::string& screen, const std::string& path) { Tap(screen, path); }
    void TapObject(Engine::GameObject* go) { Tap(go); }
};

class Menu : public GameScreensFixture {
protected:
    void SetUp() override {
        GameScreensFixture::SetUp();
        GameManager::Instance().LaunchGame();
        world.FinishLoad(100);
    }
};

}  // namespace

// Each screen as it ships: every child its layout looks up (the layout bases log a missing one
// and leave the screen without it) and the few children its code looks up itself are in its
// template, the cells of its lists included.
TEST_F(ScreenTemplates, EveryChildAScreenLooksUpIsInItsTemplate) {
    struct Case {
        const char* screen;
        std::vector<const char*> ownLookups;  // found by the screen's code, not its layout
    };
    const Case cases[] = {
        {"MenuUI", {}},
        {"GameUI", {}},
        {"SettingUI", {}},
        {"CoinUI", {"Icon"}},
        {"AboutUsUI", {}},
        {"LevelUI", {}},
        {"ChaLevelUI", {}},
        {"GameOverUI", {}},
        {"ShopUI", {}},
        {"LuckyBoxUI", {"Image"}},
        {"SurpriseSkinUI", {"Image"}},
        {"GetRewardUI", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        Engine::LogCapture log;
        Screens().ShowGameUI(c.screen);
        Frame();
        ASSERT_TRUE(Screens().IsTheUIShowing(c.screen));
        for (const Engine::LogEntry& e : log.Entries())
            EXPECT_TRUE(e.text.find("the screen template has no") == std::string::npos &&
                        e.text.find("lacks its widget component") == std::string::npos)
                << e.text;
        for (const char* path : c.ownLookups) EXPECT_NE(Find(c.screen, path), nullptr) << path;
        Screens().CloseGameUI(c.screen);
    }
}

TEST_F(ScreenTemplates, TappingAMissingWidgetFailsWithItsPath) {
    Screens().ShowGameUI("MenuUI");
    // The statement of EXPECT_NONFATAL_FAILURE reaches the fixture through a static pointer.
    static ScreenTemplates* self;
    self = this;
    EXPECT_NONFATAL_FAILURE(self->TapPath("MenuUI", "NoSuchButton"), "no MenuUI/NoSuchButton");
    EXPECT_NONFATAL_FAILURE(self->TapObject(nullptr), "the widget to tap is missing");
}

TEST_F(Menu, StartClosesTheMenuBeforeTheGameFlowOpensTheBar) {
    ASSERT_TRUE(Screens().IsTheUIShowing("MenuUI"));
    Tap("MenuUI", "StartGame");
    EXPECT_FALSE(Screens().IsTheUIShowing("MenuUI"));
    EXPECT_TRUE(Screens().IsTheUIShowing("GameUI"));
    EXPECT_TRUE(Screens().IsTheUIShowing("SettingUI"));
    EXPECT_EQ(LevelManager::Instance().LevelState(), ELevelState::Play);
    // The bar names the level being played, as the level table spells it.
    const Assets::Config::LevelData* level =
        LevelManager::Instance().LvControl_Current()->CurLevelData();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(TextOf("GameUI", "LevelName"), level->Name);

    // Home asks first while the level is played; Stay keeps the level going.
    Run(0.6f);
    Tap("GameUI", "Home");
    EXPECT_TRUE(Screens().IsTheUIShowing("GameUI"));
    ASSERT_TRUE(Visible("GameUI", "LeaveAsk"));
    EXPECT_EQ(TextOf("GameUI", "LeaveAsk/Title"), "Leave this level?");
    Run(0.6f);
    Tap("GameUI", "LeaveAsk/No");
    EXPECT_FALSE(Visible("GameUI", "LeaveAsk"));
    EXPECT_EQ(LevelManager::Instance().LevelState(), ELevelState::Play);

    // Leave leaves the level: the bar closes, the menu comes back over a fresh load.
    Run(0.6f);
    Tap("GameUI", "Home");
    Run(0.6f);
    Tap("GameUI", "LeaveAsk/Yes");
    EXPECT_FALSE(Screens().IsTheUIShowing("GameUI"));
    EXPECT_TRUE(Screens().IsTheUIShowing("MenuUI"));
    EXPECT_NE(LevelManager::Instance().LevelState(), ELevelState::Play);
}

TEST_F(Menu, ShopLevelAndChallengeButtonsOpenTheirScreens) {
    struct Case {
        const char* button;
        const char* screen;
    };
    for (const Case& c : {Case{"LeftUp/Skin", "ShopUI"}, Case{"LeftUp/Level", "LevelUI"},
                          Case{"RightUp/AdvLevel", "ChaLevelUI"}}) {
        Run(0.6f);
        Tap("MenuUI", c.button);
        EXPECT_TRUE(Screens().IsTheUIShowing(c.screen)) << c.button;
        EXPECT_TRUE(Screens().IsTheUIShowing("MenuUI")) << c.button;
        Screens().CloseGameUI(c.screen);
    }
}

TEST_F(Menu, SwitchesApplyPersistAndAreReReadOnEveryShow) {
    SoundManager* sound = SoundManager::Instance();
    // The options panel starts hidden; the gear opens it, the close button shuts it.
    EXPECT_FALSE(Visible("SettingUI", "OptionRoot"));
    Tap("SettingUI", "Gear");
    ASSERT_TRUE(Visible("SettingUI", "OptionRoot"));
    auto* music = Widget<Engine::UI::Toggle>("SettingUI", "OptionRoot/Music");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->IsOn());
    EXPECT_FALSE(music->TargetGraphic()->gameObject()->ActiveSelf());

    Tap("SettingUI", "OptionRoot/Music");
    EXPECT_FALSE(music->IsOn());
    EXPECT_FALSE(sound->MusicOn());
    EXPECT_TRUE(music->TargetGraphic()->gameObject()->ActiveSelf());  // the off look
    EXPECT_EQ(Engine::SettingsStore::Instance().GetInt("key_musicstate", 1), 0);

    Tap("SettingUI", "OptionRoot/Vibrate");
    EXPECT_FALSE(VibratorTool::Instance()->GetVibatorState());
    EXPECT_EQ(Engine::SettingsStore::Instance().GetInt("key_VibatorState", 1), 0);

    // Changed elsewhere while the overlay is closed: the next show reads the owners again.
    Screens().CloseGameUI("SettingUI");
    sound->SetSoundState(false);
    sound->SetMusicState(true);
    Screens().ShowGameUI("SettingUI");
    auto* soundTog = Widget<Engine::UI::Toggle>("SettingUI", "OptionRoot/Sound");
    EXPECT_FALSE(soundTog->IsOn());
    EXPECT_TRUE(soundTog->TargetGraphic()->gameObject()->ActiveSelf());
    EXPECT_TRUE(music->IsOn());
    EXPECT_FALSE(music->TargetGraphic()->gameObject()->ActiveSelf());
    EXPECT_FALSE(Widget<Engine::UI::Toggle>("SettingUI", "OptionRoot/Vibrate")->IsOn());

    // About opens over the overlay and closes again.
    Tap("SettingUI", "OptionRoot/AboutUs");
    ASSERT_TRUE(Screens().IsTheUIShowing("AboutUsUI"));
    Tap("AboutUsUI", "Close");
    EXPECT_FALSE(Screens().IsTheUIShowing("AboutUsUI"));
    Run(0.6f);
    Tap("SettingUI", "OptionRoot/Panel/Close");
    EXPECT_FALSE(Visible("SettingUI", "OptionRoot"));
}

TEST_F(Menu, MusicSwitchReadsOffAfterARestart) {
    Tap("SettingUI", "Gear");
    Tap("SettingUI", "OptionRoot/Music");
    ASSERT_FALSE(SoundManager::Instance()->MusicOn());
    // The next run: a new scene, new managers, the same settings store.
    TearDown();
    keepStore = true;
    SetUp();
    auto* music = Widget<Engine::UI::Toggle>("SettingUI", "OptionRoot/Music");
    EXPECT_FALSE(music->IsOn());
    EXPECT_TRUE(music->TargetGraphic()->gameObject()->ActiveSelf());
}

TEST_F(Menu, CoinCounterCountsFromTheOldBalanceToTheNew) {
    PlayerData::Instance().AddCoin(100);
    Run(1.1f);
    ASSERT_EQ(TextOf("CoinUI", "Num"), "100");

    struct Case {
        int32_t change;
        std::string halfway, end;
    };
    for (const Case& c : {Case{30, "115", "130"}, Case{-30, "115", "100"}}) {
        if (c.change > 0)
            PlayerData::Instance().AddCoin(c.change);
        else
            PlayerData::Instance().ReduceCoin(-c.change);
        EXPECT_EQ(TextOf("CoinUI", "Num"), c.change > 0 ? "100" : "130");
        Run(0.5f);
        EXPECT_EQ(TextOf("CoinUI", "Num"), c.halfway) << c.change;
        Run(0.6f);
        EXPECT_EQ(TextOf("CoinUI", "Num"), c.end) << c.change;
    }
    // A change during a running count starts a second count from its own old balance; the
    // later one writes last and ends on the final balance.
    PlayerData::Instance().AddCoin(30);
    Run(0.5f);
    PlayerData::Instance().AddCoin(20);
    EXPECT_EQ(TextOf("CoinUI", "Num"), "130");
    Run(0.6f);
    EXPECT_EQ(TextOf("CoinUI", "Num"), "142");
    Run(0.5f);
    EXPECT_EQ(TextOf("CoinUI", "Num"), "150");
    PlayerData::Instance().ReduceCoin(50);
    Run(1.1f);

    // Closed, it stops following; shown again, it starts from the balance.
    Screens().CloseGameUI("CoinUI");
    PlayerData::Instance().AddCoin(5);
    Run(1.1f);
    EXPECT_EQ(TextOf("CoinUI", "Num"), "100");
    Screens().ShowGameUI("CoinUI");
    EXPECT_EQ(TextOf("CoinUI", "Num"), "105");
}

TEST_F(Menu, WashBarFollowsTheLevelsWashedOffCount) {
    Tap("MenuUI", "StartGame");
    LevelControlBase* control = LevelManager::Instance().LvControl_Current();
    ASSERT_EQ(control->TmpMaxDirtCount(), 99);
    for (int i = 0; i < 33; ++i) world.onClean();
    Run(2.0f);
    EXPECT_EQ(TextOf("GameUI", "WashBar/Label"), "33%");
    EXPECT_NEAR(Widget<Engine::UI::Image>("GameUI", "WashBar/Fill")->FillAmount(), 1.0f / 3, 1e-3);
}

TEST_F(Menu, TurnHintStandsClearOfTheTitleTheBarAndTheScreensEdges) {
    Tap("MenuUI", "StartGame");
    // The game's canvas scaling, so the template's units are laid out as on the window.
    auto* canvas = canvases[1]->GetComponent<Engine::UI::Canvas>();
    canvas->SetReferenceResolution({1080, 1920});
    canvas->SetMatchWidthOrHeight(0.5f);
    Engine::GameObject* hint = Find("GameUI", "Guide/Hint");
    ASSERT_NE(hint, nullptr);
    const auto bounds = [&](const char* path) {
        return Widget<Engine::UI::RectTransform>("GameUI", path)->WorldBounds();
    };
    struct Case {
        const char* name;
        Engine::Vec2 window;
    };
    for (const Case& c : {Case{"phone", {540, 960}}, Case{"small phone", {360, 640}},
                          Case{"landscape", {1280, 720}}}) {
        SCOPED_TRACE(c.name);
        ui->SetScreenSize(c.window);
        Frame();
        hint->SetActive(true);  // shown as the guide shows it, mid-frame
        ui->Layout();
        const Engine::UI::Rect h = bounds("Guide/Hint");
        EXPECT_GE(h.x, 0.0f);
        EXPECT_LE(h.x + h.width, c.window.x);
        EXPECT_GE(h.y, 0.0f);
        EXPECT_LE(h.y + h.height, c.window.y);
        for (const char* other : {"LevelName", "WashBar", "Home"}) {
            const Engine::UI::Rect o = bounds(other);
            const bool apart = h.x + h.width <= o.x || o.x + o.width <= h.x ||
                               h.y + h.height <= o.y || o.y + o.height <= h.y;
            EXPECT_TRUE(apart) << "the hint covers " << other;
        }
        hint->SetActive(false);
    }
    ui->SetScreenSize(kScreen);
}
