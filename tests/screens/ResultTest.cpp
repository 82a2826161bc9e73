/*
 * Checks the result card shown after a level: the coins it pays, the challenge progress it moves,
 * its texts in each mode and the layout of its parts. The fixture supplies one completed level
 * worth 30 coins and logs each exit message it hears. ShowResult opens the card through the game's
 * managers, then the tests step simulated time with Run and press widgets with Tap, so no real
 * waiting takes place. A tap on an exit has to come after the exits' two-second delay, and it
 * closes the card before the next result opens.
 */
#include "Config/LevelData.h"
#include "GameScreensFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/message/MessageID.h"
#include "ui/screens/GameOverUI.h"
#include "ui/widgets/UIButton.h"

using namespace ScreensTest;

namespace {

class Result : public GameScreensFixture {
protected:
    void SetUp() override {
        // Has to run first: ScreensFixture's set-up clears MessageCenter, so listeners added
        // before it would be lost.
        GameScreensFixture::SetUp();
        level.ID = 3;
        level.Coin = 30;
        // The game gets the address of a fixture member. Each test has its own fixture object, so
        // the pointer is set again for every test.
        GameManager::Instance().CurCompleteLvData = &level;
        MessageCenter::AddListener(MessageID::UI_GAMEOVER_NEXT,
                                   EXTEND_CALLBACK(this, &Result::OnNext));
        MessageCenter::AddListener(MessageID::UI_GAMEOVER_BACK_TO_MENU,
                                   EXTEND_CALLBACK(this, &Result::OnBack));
    }

    // The flag becomes the suffix: "next:1" after a normal level, "next:0" after a challenge
    // level.
    void OnNext(bool isNormal) { exits.push_back(std::string("next:") + (isNormal ? "1" : "0")); }
    void OnBack(bool isNormal) { exits.push_back(std::string("back:") + (isNormal ? "1" : "0")); }

    // A completed level of the track `mode`, then the result screen as the game flow opens it.
    void ShowResult(ELevelMode mode) {
        LevelManager::Instance().SetLevelMode(mode);
        world.FinishLoad(100);
        Screens().ShowGameUI("GameOverUI");
    }
    // Lets the card slide into place, taps the video button and lets the stand-in's video play
    // to its end.
    void WatchVideo() {
        // Tap aims at the centre the button has before the press frame, so the card must be at
        // rest; the extra 0.05 s puts the tap just past the end of the slide.
        Run(GameOverUI::kSlideSeconds + 0.05f);
        Tap("GameOverUI", "ADGet");
        // The SDK's clock is advanced apart from the game's. Pending Java messages are delivered
        // only inside Frame, hence the frames that follow.
        sdk->Update(100.0f);
        Frame();
        Frame();
    }
    LevelControl_Cha& Cha() { return *LevelManager::Instance().LvControl_Cha(); }
    int32_t Coins() const { return PlayerData::Instance().CoinNum(); }

    Assets::Config::LevelData level;
    // Exit messages in order of arrival, kept across all the results one test opens.
    std::vector<std::string> exits;
};

}  // namespace

// All four cases run in one world, so each also proves that the card starts afresh after the
// previous exit.
TEST_F(Result, LevelCoinsArePaidOnceEitherPlainOrFiveTimesAfterAVideo) {
    struct Case {
        bool video;
        const char* exit;
        // Total gained by the end of the case. The video replaces the plain payment: 30 * 5 = 150,
        // not 30 + 150.
        int32_t paid;
    };
    for (const Case& c : {Case{false, "Next", 30}, Case{false, "Back", 30}, Case{true, "Next", 150},
                          Case{true, "Back", 150}}) {
        SCOPED_TRACE(std::string(c.exit) + (c.video ? " after a video" : ""));
        // The balance carries over between cases, so only the difference from here is compared.
        const int32_t before = Coins();
        ShowResult(ELevelMode::Normal);
        EXPECT_EQ(TextOf("GameOverUI", "CoinNum"), "+30");
        EXPECT_TRUE(Visible("GameOverUI", "ADGet"));
        // Next and back come two seconds late.
        EXPECT_FALSE(Visible("GameOverUI", "Next"));
        EXPECT_FALSE(Visible("GameOverUI", "Back"));
        if (c.video) {
            WatchVideo();
            // The video pays at once, before any exit is tapped; the same total after the exit
            // shows that leaving adds nothing.
            EXPECT_EQ(Coins() - before, 150);
            EXPECT_FALSE(Visible("GameOverUI", "ADGet"));
            EXPECT_EQ(TextOf("GameOverUI", "CoinNum"), "+150") << "the line shows what was paid";
        }
        Run(2.1f);
        // Fatal on failure, since tapping an exit that is not up would make the checks below
        // meaningless.
        ASSERT_TRUE(Visible("GameOverUI", c.exit));
        Tap("GameOverUI", c.exit);
        EXPECT_EQ(Coins() - before, c.paid);
        EXPECT_FALSE(Screens().IsTheUIShowing("GameOverUI"));
        EXPECT_TRUE(Screens().IsTheUIShowing(std::string(c.exit) == "Next" ? "GameUI" : "MenuUI"));
        // One more second would expose a second payment that arrives late.
        Run(1.0f);
        EXPECT_EQ(Coins() - before, c.paid);
    }
    EXPECT_EQ(exits, (Strings{"next:1", "back:1", "next:1", "back:1"}));
}

TEST_F(Result, LeavingWhileTheVideoButtonShowsHidesAndUnbindsIt) {
    ShowResult(ELevelMode::Normal);
    auto* video = Widget<UIButton>("GameOverUI", "ADGet");
    ASSERT_TRUE(AdsController::Instance()->BtnControl()->IsRegistered(video));
    Run(2.1f);
    Tap("GameOverUI", "Next");
    // ActiveSelf reads the button's own flag, so hiding only the parent screen would not pass.
    EXPECT_FALSE(video->gameObject()->ActiveSelf());
    EXPECT_FALSE(AdsController::Instance()->BtnControl()->IsRegistered(video));
}

TEST_F(Result, NormalWinFillsTheChallengeProgress) {
    struct Case {
        int32_t stored;
        std::string shown;  // percent text at the end
        float fill;
        bool reached;
    };
    // A win adds 30 points: 40 becomes 70, short of the goal, while 90 would become 120 and stops
    // at 100.
    for (const Case& c : {Case{40, "70%", 0.7f, false}, Case{90, "100%", 1.0f, true}}) {
        SCOPED_TRACE(c.stored);
        Cha().SetCurProgress(c.stored);
        // Read before the card opens, because a full bar moves the ID on to the next challenge
        // level.
        const uint32_t target = Cha().ProgressingID();
        ShowResult(ELevelMode::Normal);
        auto* icon = Widget<Engine::UI::Image>("GameOverUI", "ChaLvIcon");
        auto* fill = Widget<Engine::UI::Image>("GameOverUI", "ChaLvIcon/Progress");
        EXPECT_EQ(TextOf("GameOverUI", "Title"),
                  Assets::Config::ConfigManger::Instance().GetTextContent(1));
        EXPECT_EQ(icon->GetColor(), Engine::Color::Black());
        EXPECT_NEAR(fill->FillAmount(), c.stored / 100.0f, 1e-4);
        // Half a second in, the fill must be strictly between its ends, such as 0.4 and 0.7, which
        // proves that it animates and does not jump.
        Run(0.5f);
        EXPECT_GT(fill->FillAmount(), c.stored / 100.0f);
        EXPECT_LT(fill->FillAmount(), c.fill);
        // Now 1.1 s in all, by which time the animation has ended.
        Run(0.6f);
        EXPECT_NEAR(fill->FillAmount(), c.fill, 1e-4);
        EXPECT_EQ(TextOf("GameOverUI", "ChaLvIcon/ProgressNum"), c.shown);
        EXPECT_EQ(Visible("GameOverUI", "UnlockTip"), c.reached);
        EXPECT_EQ(Visible("GameOverUI", "ChaLvIcon/Progress"), !c.reached);
        EXPECT_EQ(Visible("GameOverUI", "ChaLvIcon/ProgressNum"), !c.reached);
        EXPECT_EQ(icon->GetColor(), c.reached ? Engine::Color::White() : Engine::Color::Black());
        // The stored progress moved on; a full bar starts again at 0 for the next level.
        EXPECT_EQ(Cha().CurProgress(), c.reached ? 0 : c.stored + 30);
        EXPECT_EQ(Cha().ProgressingID(), c.reached ? target + 1 : target);
        // Brings the wait to 2.1 s, past the delay of the exits.
        Run(1.0f);
        Tap("GameOverUI", "Back");
    }
}

TEST_F(Result, ChallengeLevelResultHasItsOwnTextsAndNoProgress) {
    // A normal win that reached a challenge level leaves its tip up; the challenge result after
    // it does not show that stale tip.
    Cha().SetCurProgress(90);
    ShowResult(ELevelMode::Normal);
    Run(2.1f);
    ASSERT_TRUE(Visible("GameOverUI", "UnlockTip"));
    Tap("GameOverUI", "Next");

    // Taken after the normal win has changed it, so the later comparison covers the challenge
    // result alone.
    const int32_t progress = Cha().CurProgress();
    ShowResult(ELevelMode::Challenge);
    const auto& config = Assets::Config::ConfigManger::Instance();
    EXPECT_EQ(TextOf("GameOverUI", "Title"), config.GetTextContent(2));
    EXPECT_EQ(TextOf("GameOverUI", "Next/Text"), config.GetTextContent(4));
    EXPECT_FALSE(Visible("GameOverUI", "ChaLvIcon"));
    EXPECT_FALSE(Visible("GameOverUI", "UnlockTip"));
    EXPECT_EQ(Cha().CurProgress(), progress);
    Run(2.1f);
    Tap("GameOverUI", "Back");
    EXPECT_EQ(exits, (Strings{"next:1", "back:0"}));
}

TEST_F(Result, EveryChallengeLevelReachedHidesTheProgressAndTheTitle) {
    // Walk the progress past the last challenge level.
    for (int guard = 0; guard < 100 && !Cha().AllChaLvUnlock(); ++guard) Cha().SetCurProgress(100);
    // The loop above also ends at its guard of 100 rounds, so reaching the goal is confirmed here.
    ASSERT_TRUE(Cha().AllChaLvUnlock());
    ShowResult(ELevelMode::Normal);
    EXPECT_FALSE(Visible("GameOverUI", "ChaLvIcon"));
    EXPECT_FALSE(Visible("GameOverUI", "Title"));
    Run(2.1f);
    Tap("GameOverUI", "Next");
    // A challenge result afterwards still has its title.
    ShowResult(ELevelMode::Challenge);
    // The earlier result hid this title, so the card must show it again and not keep the old
    // state.
    EXPECT_TRUE(Visible("GameOverUI", "Title"));
}

TEST_F(Result, TheModelStandsInFrontOfEveryCardWithTheCardsPartsApart) {
    // Every result shows the clean model in front of the card, in the card's middle: the coin
    // line and the buttons sit below it, the two exits side by side. No two parts shown cover
    // each other, the unlock tip and the progress's "Challenge" caption included.
    auto place = [&](const char* path) {
        return Widget<Engine::UI::RectTransform>("GameOverUI", path)->AnchoredPosition();
    };
    auto width = [&](const char* path) {
        return Widget<Engine::UI::RectTransform>("GameOverUI", path)->SizeDelta().x;
    };
    // Parents stand before their children: the pair loop tests only whether the later path lies
    // under the earlier one.
    const char* parts[] = {"Title",
                           "Praise",
                           "ChaLvIcon",
                           "ChaLvIcon/Caption",
                           "ChaLvIcon/ProgressNum",
                           "UnlockTip",
                           "CoinNum",
                           "ADGet",
                           "Next",
                           "Back"};
    struct Case {
        const char* name;
        ELevelMode mode;
        int32_t storedProgress;
        bool tip;
    };
    // The unlocking case comes first, so a tip left over from it would show up in the two after
    // it. Progress 90 + 30 reaches 100; 10 + 30 = 40 does not.
    for (const Case& c : {Case{"normal, unlocks", ELevelMode::Normal, 90, true},
                          Case{"challenge", ELevelMode::Challenge, 0, false},
                          Case{"normal, fills", ELevelMode::Normal, 10, false}}) {
        SCOPED_TRACE(c.name);
        Cha().SetCurProgress(c.storedProgress);
        ShowResult(c.mode);
        // Waits out the progress animation, so that the tip, if due, is up when the parts are
        // compared.
        Run(GameOverUI::kProgressSeconds + 0.1f);
        EXPECT_EQ(Visible("GameOverUI", "UnlockTip"), c.tip);
        EXPECT_EQ(Visible("GameOverUI", "ChaLvIcon"), c.mode == ELevelMode::Normal);
        EXPECT_LT(place("CoinNum").y, -400.0f) << "the coin line is under the model";
        EXPECT_LT(place("ADGet").y, place("CoinNum").y);
        EXPECT_EQ(place("Next").y, place("Back").y) << "the exits share one row";
        // Half a width either side of the position gives the edges: the right edge of Back must
        // stay left of the left edge of Next.
        EXPECT_LT(place("Back").x + width("Back") / 2, place("Next").x - width("Next") / 2)
            << "side by side without overlap";
        for (size_t i = 0; i < std::size(parts); ++i) {
            for (size_t j = i + 1; j < std::size(parts); ++j) {
                const std::string a = parts[i], b = parts[j];
                if (!Visible("GameOverUI", a) || !Visible("GameOverUI", b)) continue;
                if (b.starts_with(a + "/")) continue;  // a child inside its parent
                const Engine::UI::Rect ra =
                    Widget<Engine::UI::RectTransform>("GameOverUI", a)->WorldBounds();
                const Engine::UI::Rect rb =
                    Widget<Engine::UI::RectTransform>("GameOverUI", b)->WorldBounds();
                // Two rectangles are apart once a gap separates them on either axis. Touching
                // edges pass: x 0 with width 100 against x 100 gives 100 <= 100.
                const bool apart = ra.x + ra.width <= rb.x || rb.x + rb.width <= ra.x ||
                                   ra.y + ra.height <= rb.y || rb.y + rb.height <= ra.y;
                EXPECT_TRUE(apart) << a << " covers " << b;
            }
        }
        Run(2.1f);
        Tap("GameOverUI", "Next");
    }
}
