// The two level lists: the state of every cell for the saved progress of both tracks, choosing
// a level, unlocking a challenge level with a rewarded video (also when the video ends after the
// screen was closed), and the messages heard only while a screen is shown.

#include <cstdio>
#include <string>
#include <vector>

#include "GameScreensFixture.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "framework/message/MessageID.h"
#include "levels/LevelConst.h"
#include "levels/LevelControl_Nor.h"
#include "ui/dynamic/UIDynamic.h"

using namespace ScreensTest;

namespace {

// What a cell shows. `button` is the one button shown ("Play", "PlayAgain", "AdUnlock", or
// "" for none); `progress` the percentage text when the progress bar shows, else "".
struct CellLook {
    bool lock = false;
    bool icon = false;  // background and icon both shown
    bool black = false;
    std::string button;
    std::string progress;
    bool operator==(const CellLook&) const = default;
};

// Lets a failed comparison print both looks in readable form. It has to be in the namespace of
// CellLook for the test library to find it.
std::ostream& operator<<(std::ostream& os, const CellLook& c) {
    return os << "{lock " << c.lock << ", icon " << c.icon << ", black " << c.black << ", button \""
              << c.button << "\", progress \"" << c.progress << "\"}";
}

// Black stays false here because Look reads the icon's colour only when the icon is shown.
const CellLook kLocked{true, false, false, "", ""};
CellLook Opened(bool black, const char* button, const char* progress = "") {
    return {false, true, black, button, progress};
}

class LevelScreens : public GameScreensFixture {
protected:
    void SetUp() override {
        GameScreensFixture::SetUp();
        GameManager::Instance().LaunchGame();
        world.FinishLoad(100);
    }

    // Saved progress as after a restart: the tracks re-read it.
    void Progress(int passLv, int curLv, int chaProgressing = 1, int chaProgress = 0,
                  const char* unlocked = "") {
        // The store is filled first and the tracks are initialized last, since values written
        // after that would not be in what they read. The defaults put challenge level 1 in
        // progress at 0 with nothing unlocked.
        Engine::SettingsStore& store = Engine::SettingsStore::Instance();
        store.SetInt(Const::LevelKey::NorPassLevel, passLv);
        store.SetInt(Const::LevelKey::NorCurLevel, curLv);
        store.SetInt(Const::LevelKey::ChaLevelProgressingID, chaProgressing);
        store.SetInt(Const::LevelKey::ChaLevelProgress, chaProgress);
        // The list holds each id followed by a semicolon, so levels 1 and 2 are "1;2;".
        store.SetString(Const::LevelKey::ChaLevelUnlockList, unlocked);
        LevelManager::Instance().Initialize();
    }

    // The cell showing level `id` (data index id - 1) of a shown screen.
    Engine::GameObject* Cell(const std::string& screen, uint32_t id) {
        // Level 1 gives "00000" and level 3 gives "00002". Ids start at 1, as 0 would wrap round
        // to a huge index. Sixteen characters hold the ten digits of the largest 32-bit number and
        // the terminator.
        char name[16];
        std::snprintf(name, sizeof name, "%05u", id - 1);
        return Find(screen, std::string("Scroll View/Viewport/Content/") + name);
    }
    // A missing cell or child counts as not shown, and so does a child that is active itself under
    // a hidden parent.
    static bool Shown(Engine::GameObject* cell, const char* path) {
        Engine::Transform* t = cell ? cell->transform()->Find(path) : nullptr;
        return t && t->gameObject()->ActiveInHierarchy();
    }
    // Reads the cell back from its widgets, not from the saved progress. For a missing cell, Find
    // has already failed the test, and the default look returned equals neither a locked nor an
    // opened one.
    CellLook Look(const std::string& screen, uint32_t id) {
        Engine::GameObject* cell = Cell(screen, id);
        CellLook look;
        if (!cell) return look;
        look.lock = Shown(cell, "Lock");
        look.icon = Shown(cell, "IconBg") && Shown(cell, "Icon");
        if (look.icon) {
            auto* icon =
                cell->transform()->Find("Icon")->gameObject()->GetComponent<Engine::UI::Image>();
            look.black = icon->GetColor() == Engine::Color::Black();
        }
        // The names are joined, so two buttons shown at once give "PlayPlayAgain", which matches
        // no expected look. This is how the rule of one button per cell is checked.
        for (const char* b : {"Play", "PlayAgain", "AdUnlock"})
            if (Shown(cell, b)) look.button += b;
        if (Shown(cell, "ProgressBG"))
            look.progress = cell->transform()
                                ->Find("ProgressBG/Progress")
                                ->gameObject()
                                ->GetComponent<Engine::UI::Text>()
                                ->GetText();
        return look;
    }
    void TapIn(const std::string& screen, uint32_t id, const char* button) {
        Engine::GameObject* cell = Cell(screen, id);
        Engine::Transform* t = cell ? cell->transform()->Find(button) : nullptr;
        // A failed assertion leaves only this helper, and the calling test goes on without the
        // tap.
        ASSERT_NE(t, nullptr) << screen << " level " << id << " " << button;
        Tap(t->gameObject());
    }
    void Open(const char* menuButton) {
        Run(0.6f);  // past the menu buttons' cool-down
        Tap("MenuUI", menuButton);
    }
    LevelControl_Cha& Cha() { return *LevelManager::Instance().LvControl_Cha(); }
    LevelControl_Nor& Nor() { return *LevelManager::Instance().LvControl_Nor(); }
};

TEST_F(LevelScreens, MenuButtonsOpenTheLevelListsOnTheTopCanvas) {
    Open("LeftUp/Level");
    EXPECT_TRUE(Screens().IsTheUIShowing("LevelUI"));
    // Find searches all three canvases, so the top one is asked directly to prove where the screen
    // was placed.
    EXPECT_NE(Screens().TopCanvas()->Find("LevelUI"), nullptr);
    Tap("LevelUI", "Back");
    EXPECT_FALSE(Screens().IsTheUIShowing("LevelUI"));

    Open("RightUp/AdvLevel");
    EXPECT_TRUE(Screens().IsTheUIShowing("ChaLevelUI"));
    EXPECT_NE(Screens().TopCanvas()->Find("ChaLevelUI"), nullptr);
    Tap("ChaLevelUI", "Back");
    EXPECT_FALSE(Screens().IsTheUIShowing("ChaLevelUI"));
    EXPECT_TRUE(Screens().IsTheUIShowing("MenuUI"));
}

TEST_F(LevelScreens, NormalCellsFollowThePassedAndTheCurrentLevel) {
    struct Case {
        const char* name;
        int pass, cur;
        std::vector<CellLook> looks;  // levels 1, 2, ...
    };
    // Both looks are of passed levels, whose icons have their colours. "Play" marks the current
    // level and "PlayAgain" the others.
    const CellLook replay = Opened(false, "PlayAgain"), play = Opened(false, "Play");
    // Button and colour are independent. With level 5 passed and 3 current, level 3 shows "Play"
    // in colour, while level 6 is open but not yet passed, so it is black with "PlayAgain". Level
    // 7 is locked.
    const Case cases[] = {
        {"fresh install", 0, 1, {Opened(true, "Play"), kLocked, kLocked}},
        {"level 5 passed, 6 current",
         5,
         6,
         {replay, replay, replay, replay, replay, Opened(true, "Play"), kLocked, kLocked}},
        {"level 5 passed, 3 replayed",
         5,
         3,
         {replay, replay, play, replay, replay, Opened(true, "PlayAgain"), kLocked}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The progress is set while the list is closed, and the list is closed again after each
        // case, so each case starts by opening it.
        Progress(c.pass, c.cur);
        Screens().ShowGameUI("LevelUI");
        for (size_t i = 0; i < c.looks.size(); ++i)
            EXPECT_EQ(Look("LevelUI", static_cast<uint32_t>(i + 1)), c.looks[i])
                << "level " << i + 1;
        Screens().CloseGameUI("LevelUI");
    }
}

TEST_F(LevelScreens, ChallengeCellsShowPlayVideoProgressOrLock) {
    // Challenge level 3 is in progress at 60 and only level 1 is in the unlock list. Level 1 can
    // be played, level 2 is reached but still needs its video, level 3 shows its percentage, and
    // those above it are locked.
    Progress(8, 9, 3, 60, "1;");
    Open("RightUp/AdvLevel");
    EXPECT_EQ(Look("ChaLevelUI", 1), Opened(false, "Play"));
    EXPECT_EQ(Look("ChaLevelUI", 2), Opened(false, "AdUnlock"));
    EXPECT_EQ(Look("ChaLevelUI", 3), Opened(true, "", "60%"));
    EXPECT_EQ(Look("ChaLevelUI", 4), kLocked);
    EXPECT_EQ(Look("ChaLevelUI", 6), kLocked);
    auto* fill = Cell("ChaLevelUI", 3)
                     ->transform()
                     ->Find("ProgressBG/ProgressFG")
                     ->gameObject()
                     ->GetComponent<Engine::UI::Image>();
    // The bar takes the same progress as a fraction: 60 of 100 is 0.6.
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.6f);
}

TEST_F(LevelScreens, ChoosingALevelMakesItCurrentAndClosesEvenWhenRefused) {
    // Levels 1 to 5 are passed and 6 is current, so choosing level 2 moves the current level back.
    Progress(5, 6);
    Open("LeftUp/Level");
    TapIn("LevelUI", 2, "PlayAgain");
    EXPECT_FALSE(Screens().IsTheUIShowing("LevelUI"));
    EXPECT_EQ(LevelManager::Instance().LevelMode(), ELevelMode::Normal);
    EXPECT_EQ(Nor().CurLvID(), 2u);

    // A locked id is refused by the level manager; the screen still closes.
    Screens().ShowGameUI("LevelUI");
    // With level 5 passed, 6 is the highest open level, so 9 is locked. The message is sent
    // directly because a locked cell shows no button to tap.
    MessageCenter::SendMessage(MessageID::UI_LEVEL_CHOOSE_LV, uint32_t{9});
    EXPECT_FALSE(Screens().IsTheUIShowing("LevelUI"));
    EXPECT_EQ(Nor().CurLvID(), 2u);

    // Closed, the screen hears nothing.
    MessageCenter::SendMessage(MessageID::UI_LEVEL_CHOOSE_LV, uint32_t{4});
    // Level 4 is passed and would be accepted if the screen still listened, so an unchanged 2
    // shows that the message was not heard, not that it was refused.
    EXPECT_EQ(Nor().CurLvID(), 2u);
}

TEST_F(LevelScreens, VideoUnlockRefreshesAtOnceThenPlaySelectsTheChallengeLevel) {
    Progress(8, 9, 3, 60, "1;");
    Open("RightUp/AdvLevel");
    TapIn("ChaLevelUI", 2, "AdUnlock");
    EXPECT_EQ(Look("ChaLevelUI", 2), Opened(false, "AdUnlock"));  // not yet watched
    // This plays the video to its end. Two frames then pass before the checks, so the reward need
    // not arrive within the update itself.
    sdk->Update(100.0f);
    Frame();
    Frame();
    EXPECT_TRUE(Cha().IsLevelUnlock(2));
    // The screen was not closed in between, so the new button proves that the open list refreshed
    // itself.
    EXPECT_EQ(Look("ChaLevelUI", 2), Opened(false, "Play"));
    EXPECT_EQ(Look("ChaLevelUI", 3), Opened(true, "", "60%"));

    TapIn("ChaLevelUI", 2, "Play");
    EXPECT_FALSE(Screens().IsTheUIShowing("ChaLevelUI"));
    EXPECT_EQ(LevelManager::Instance().LevelMode(), ELevelMode::Challenge);
    EXPECT_EQ(Cha().CurLvID(), 2u);
}

TEST_F(LevelScreens, AVideoThatEndsAfterTheScreenClosedStillUnlocksItsLevel) {
    Progress(8, 9, 3, 60, "1;");
    Open("RightUp/AdvLevel");
    TapIn("ChaLevelUI", 2, "AdUnlock");
    // The screen must close before the video is run to its end, or this would repeat the case of
    // the open screen.
    Screens().CloseGameUI("ChaLevelUI");
    sdk->Update(100.0f);
    Frame();
    Frame();
    EXPECT_TRUE(Cha().IsLevelUnlock(2));
    // The store is read as well as the track, to show that the unlock is saved and would outlast a
    // restart.
    EXPECT_EQ(Engine::SettingsStore::Instance().GetString(Const::LevelKey::ChaLevelUnlockList, ""),
              "1;2;");
    Screens().ShowGameUI("ChaLevelUI");
    EXPECT_EQ(Look("ChaLevelUI", 2), Opened(false, "Play"));
}

TEST_F(LevelScreens, TheListScrollsByTheMouseWheel) {
    Open("LeftUp/Level");
    auto* list = Widget<UIDynamic>("LevelUI", "Scroll View/Viewport/Content");
    ASSERT_NE(list, nullptr);
    // Without room to scroll, the content could not move and the checks below would mean nothing.
    ASSERT_GT(list->MaxAnchorPos(), 0);
    auto* content = Engine::UI::EnsureRectTransform(list->gameObject());
    Engine::UI::PointerInput wheel;
    wheel.position =
        Engine::UI::EnsureRectTransform(Find("LevelUI", "Scroll View"))->WorldBounds().Center();
    // The pointer hovers over the middle of the list without pressing, so only the wheel can move
    // it.
    wheel.hovering = true;
    wheel.scroll = {0, -5};
    // The wheel turns for one frame only, and the run after it gives the list time to settle.
    Frame(1.0f / 60, wheel);
    Run(0.5f);
    // A negative wheel step moves the content up, which is a growing y, and it must stop at the
    // list's end, give or take half a unit.
    EXPECT_GT(content->AnchoredPosition().y, 0);
    EXPECT_LE(content->AnchoredPosition().y, list->MaxAnchorPos() + 0.5f);
}

}  // namespace
