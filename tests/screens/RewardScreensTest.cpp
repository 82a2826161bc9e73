// The reward windows as the player meets them after a normal result: the offer, the video of
// the ad stand-in, the prize screen, and the settlement ad when the player gives up.

#include <algorithm>
#include <deque>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "GameScreensFixture.h"
#include "RewardTestLinks.h"
#include "app/RewardWindowLinks.h"
#include "economy/SkinManager.h"
#include "economy/SkinViewManager.h"
#include "economy/reward/RewardWindowManager.h"
#include "engine/ui/Image.h"
#include "framework/message/MessageID.h"
#include "java/desktop/AdOverlays.h"
#include "support/ScriptedRandom.h"
#include "ui/widgets/TweenNumber.h"
#include "ui/widgets/UIButton.h"

using namespace ScreensTest;

namespace {

class RewardScreens : public GameScreensFixture {
protected:
    void SetUp() override {
        GameScreensFixture::SetUp();
        SkinManager::Instance().Initialize();
        SkinViewManager::Instance().Initialize();
        sdk->Options().recordCalls = true;
        random = std::make_shared<TestSupport::ScriptedRandom>();
        Manager().SetHost(&links);
        Manager().SetRandomSource(random);
        Manager().Initialize();
        MessageCenter::AddListener(MessageID::CHECK_SKIN_CHANGE_GUN,
                                   Extend::Event::Callback<>::FromFunctor([this] { ++gunChecks; }));
    }
    void TearDown() override {
        Manager().SetHost(nullptr);
        Manager().SetRandomSource(nullptr);
        GameScreensFixture::TearDown();
    }
    static RewardWindowManager& Manager() { return RewardWindowManager::Instance(); }

    // The third normal win has just been left towards the next level (or the menu): a window is
    // due. `ranges` picks the window's position in the cycle [lucky box, surprise] and its prize.
    void LeaveThirdResult(std::deque<int32_t> ranges, bool toNext = true) {
        random->ranges = std::move(ranges);
        MessageCenter::SendMessage(MessageID::LEVEL_NOR_WIN);  // also arms the ad pacing
        links.passed = 3;
        sdk->ClearCalls();
        MessageCenter::SendMessage<bool>(
            toNext ? MessageID::UI_GAMEOVER_NEXT : MessageID::UI_GAMEOVER_BACK_TO_MENU, true);
    }
    // Taps the window's video button and lets the stand-in's video play to its end (or closes
    // it early).
    void WatchVideo(const std::string& screen, bool toTheEnd = true) {
        Run(0.5f);  // the window pops in first
        Tap(screen, "Image/ADGet");
        if (toTheEnd) {
            sdk->Update(100.0f);
        } else {
            const auto mark = Engine::Java::Desktop::AdOverlays::FullScreenCloseMark();
            ASSERT_TRUE(sdk->Overlays().Press(mark.x + mark.w / 2, mark.y + mark.h / 2));
        }
        Frame();
        Frame();
    }
    int Interstitials(const std::string& eventType) const {
        int n = 0;
        for (const auto& call : sdk->Calls())
            n += call.method == "showInterstitialVideoAd" &&
                 call.args.dump().find(eventType) != std::string::npos;
        return n;
    }
    int AllInterstitials() const { return Interstitials(""); }
    int32_t Coins() const { return PlayerData::Instance().CoinNum(); }
    // How many preview views the window kind holds now.
    static int ViewsHeldBy(EShowSkinType kind) {
        int n = 0;
        for (const auto& view : SkinViewManager::Instance().SkinViewList())
            n += view && view->RequestType == kind;
        return n;
    }
    static EShowSkinType KindOf(const std::string& screen) {
        return screen == "LuckyBoxUI" ? EShowSkinType::LuckyBoxUI : EShowSkinType::SurpriseSkinUI;
    }

    RewardTestLinks links;
    std::shared_ptr<TestSupport::ScriptedRandom> random;
    int gunChecks = 0;
};

}  // namespace

TEST_F(RewardScreens, LuckyBoxCoinsWonByVideoCountUpOnThePrizeScreenWithoutAnAd) {
    LeaveThirdResult({0, 2});  // the lucky box; a draw of 1 gives coins, the third count: 200
    ASSERT_TRUE(Screens().IsTheUIShowing("LuckyBoxUI"));
    EXPECT_TRUE(Visible("LuckyBoxUI", "Image/ADGet"));
    EXPECT_FALSE(Visible("LuckyBoxUI", "Image/Close"));  // DelayGiveUp: one second
    EXPECT_EQ(AllInterstitials(), 0);

    const int32_t before = Coins();
    WatchVideo("LuckyBoxUI");
    EXPECT_FALSE(Screens().IsTheUIShowing("LuckyBoxUI"));
    ASSERT_TRUE(Screens().IsTheUIShowing("GetRewardUI"));
    EXPECT_EQ(Coins() - before, 200);
    EXPECT_TRUE(Visible("GetRewardUI", "CoinObj/CoinIcon"));
    EXPECT_FALSE(Visible("GetRewardUI", "skinIcon"));
    const std::vector<std::string> effects = PlayedEffects();
    EXPECT_NE(std::find(effects.begin(), effects.end(), "getAward"), effects.end());
    // The count runs up from 0 and ends on the prize.
    Run(0.3f);
    const int shown = TweenNumber::ParseNumber(TextOf("GetRewardUI", "CoinObj/CoinCount"));
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 200);
    Run(1.0f);
    EXPECT_EQ(TextOf("GetRewardUI", "CoinObj/CoinCount"), "200");

    Tap("GetRewardUI", "Close");
    EXPECT_FALSE(Screens().IsTheUIShowing("GetRewardUI"));
    Run(2.0f);
    EXPECT_EQ(AllInterstitials(), 0);
    EXPECT_EQ(Coins() - before, 200);
}

TEST_F(RewardScreens, SkinWonByVideoIsEquippedAndShownOnThePrizeScreen) {
    struct Case {
        const char* screen;
        std::deque<int32_t> ranges;
        std::vector<float> draws;
    };
    const Case cases[] = {
        {"SurpriseSkinUI", {1, 0}, {}},  // the surprise window, its first skin (1007)
        {"LuckyBoxUI", {0, 0}, {0.1f}},  // the lucky box, a draw below 0.15, its first skin (1003)
    };
    const uint32_t expected[] = {1007, 1003};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.screen);
        Manager().Initialize();
        random->values.assign(c.draws.begin(), c.draws.end());
        gunChecks = 0;
        const int32_t coins = Coins();
        LeaveThirdResult(c.ranges);
        ASSERT_TRUE(Screens().IsTheUIShowing(c.screen));
        WatchVideo(c.screen);
        ASSERT_TRUE(Screens().IsTheUIShowing("GetRewardUI"));
        EXPECT_EQ(ViewsHeldBy(KindOf(c.screen)), 0);
        SkinManager& skins = SkinManager::Instance();
        EXPECT_TRUE(skins.IsSkinUnlock(ESkinType::Gun, expected[i]));
        EXPECT_EQ(skins.GetCurSkin(ESkinType::Gun), expected[i]);
        EXPECT_EQ(gunChecks, 1);
        EXPECT_EQ(Coins(), coins);
        EXPECT_TRUE(Visible("GetRewardUI", "skinIcon"));
        EXPECT_FALSE(Visible("GetRewardUI", "CoinObj/CoinIcon"));
        EXPECT_EQ(TextOf("GetRewardUI", "CoinObj/CoinCount"), "");
        auto* icon = Widget<Engine::UI::Image>("GetRewardUI", "skinIcon");
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(icon->GetSprite());
        Tap("GetRewardUI", "Close");
        Run(2.0f);
        EXPECT_EQ(AllInterstitials(), 0);
    }
}

// However long a remote delay the SDK asks for, the give-up button comes within
// kMaxDelayGiveUp seconds; with no video ready it is there at once, the only way out.
TEST_F(RewardScreens, GivingUpIsNeverOutOfReach) {
    struct Case {
        const char* screen;
        std::deque<int32_t> ranges;
        bool videoReady;
    };
    const Case cases[] = {
        {"LuckyBoxUI", {0, 2}, false},
        {"SurpriseSkinUI", {1, 0}, false},
        {"LuckyBoxUI", {0, 2}, true},
        {"SurpriseSkinUI", {1, 0}, true},
    };
    sdk->Options().remote["DelayGiveUp"] = 2147483647;
    RozezaConfig::Initialize();  // before the windows are first made
    EXPECT_EQ(RozezaConfig::DelayGiveUp, RozezaConfig::kMaxDelayGiveUp);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + (c.videoReady ? " with a video" : " without"));
        sdk->Options().hasAwardVideoAD = c.videoReady ? 3 : 0;
        Manager().Initialize();
        LeaveThirdResult(c.ranges);
        ASSERT_TRUE(Screens().IsTheUIShowing(c.screen));
        Frame();
        EXPECT_EQ(Visible(c.screen, "Image/ADGet"), c.videoReady);
        EXPECT_EQ(Visible(c.screen, "Image/Close"), !c.videoReady);
        if (c.videoReady) {
            Run(RozezaConfig::kMaxDelayGiveUp - 0.5f);
            EXPECT_FALSE(Visible(c.screen, "Image/Close"));
            Run(0.6f);
            EXPECT_TRUE(Visible(c.screen, "Image/Close"));
        }
        Run(0.5f);  // the button eases in
        Tap(c.screen, "Image/Close");
        EXPECT_FALSE(Screens().IsTheUIShowing(c.screen));
        Run(2.0f);
    }
}

TEST_F(RewardScreens, GivingUpAfterTheDelayFiresTheAdOfThatExit) {
    struct Case {
        const char* screen;
        std::deque<int32_t> ranges;
        bool toNext;
        bool triedVideo;  // a video closed before its end first: no prize
        const char* eventType;
    };
    const Case cases[] = {
        {"LuckyBoxUI", {0}, true, false, "NextLevelVideo"},
        {"SurpriseSkinUI", {1}, false, false, "BackMenuVideo"},
        {"LuckyBoxUI", {0}, false, true, "BackMenuVideo"},
        {"SurpriseSkinUI", {1}, true, true, "NextLevelVideo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + (c.toNext ? " next" : " menu") +
                     (c.triedVideo ? " after an unfinished video" : ""));
        Manager().Initialize();
        const int32_t coins = Coins();
        const uint32_t gun = SkinManager::Instance().GetCurSkin(ESkinType::Gun);
        LeaveThirdResult(c.ranges, c.toNext);
        ASSERT_TRUE(Screens().IsTheUIShowing(c.screen));
        // The window holds a preview view (for its box or skin) while open.
        EXPECT_EQ(ViewsHeldBy(KindOf(c.screen)), 1);
        if (c.triedVideo) {
            WatchVideo(c.screen, false);
            EXPECT_TRUE(Screens().IsTheUIShowing(c.screen));
            EXPECT_FALSE(Screens().IsTheUIShowing("GetRewardUI"));
            Run(0.5f);
        } else {
            Run(0.9f);
            EXPECT_FALSE(Visible(c.screen, "Image/Close"));
        }
        Run(0.2f);
        ASSERT_TRUE(Visible(c.screen, "Image/Close"));
        EXPECT_EQ(AllInterstitials(), 0);
        Tap(c.screen, "Image/Close");
        EXPECT_FALSE(Screens().IsTheUIShowing(c.screen));
        EXPECT_FALSE(Screens().IsTheUIShowing("GetRewardUI"));
        EXPECT_EQ(Interstitials(c.eventType), 1);
        EXPECT_EQ(AllInterstitials(), 1);
        EXPECT_EQ(Coins(), coins);
        EXPECT_EQ(SkinManager::Instance().GetCurSkin(ESkinType::Gun), gun);
        EXPECT_EQ(ViewsHeldBy(KindOf(c.screen)), 0);
        // The video button is unbound with its window.
        auto* video = Widget<UIButton>(c.screen, "Image/ADGet");
        EXPECT_FALSE(AdsController::Instance()->BtnControl()->IsRegistered(video));
        sdk->Overlays().Update(0);
        while (!sdk->Overlays().FullScreen().empty()) {
            const auto mark = Engine::Java::Desktop::AdOverlays::FullScreenCloseMark();
            sdk->Overlays().Press(mark.x + mark.w / 2, mark.y + mark.h / 2);
        }
    }
}
