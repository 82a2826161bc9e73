/*
 * Checks the ad overlays with no window or clock. Presses arrive in coordinates from 0 to 1, time
 * passes only through Update, and each outgoing message lands in `sent` as "method|argument".
 * Press returns whether an overlay took the touch, and BlocksInput tells whether the game must
 * wait, so most tests show an overlay, press it and then compare both answers with `sent`.
 */
#include <gtest/gtest.h>

#include "java/desktop/AdOverlays.h"

using namespace Engine::Java::Desktop;

namespace {
struct Overlays : ::testing::Test {
    // Declared before `ads` because the callback writes into it; members are destroyed in reverse
    // order, so the vector outlives the overlays.
    std::vector<std::string> sent;
    // The 3.0f is the length of a rewarded video in seconds: after 1.0 watched, 2.0 remain.
    AdOverlays ads{
        [this](const std::string& m, const std::string& a) { sent.push_back(m + "|" + a); }, 3.0f};
    static float CenterX(const NormRect& r) { return r.x + r.w / 2; }
    static float CenterY(const NormRect& r) { return r.y + r.h / 2; }
    bool PressCenter(const NormRect& r) { return ads.Press(CenterX(r), CenterY(r)); }
};
}  // namespace

TEST_F(Overlays, BannerTakesOnlyItsStripAndItsCloseMarkReportsBanner) {
    ads.ShowBanner(true);
    ASSERT_TRUE(ads.Banner().shown);
    EXPECT_GT(ads.Banner().area.y, 0.8f);  // along the bottom edge
    EXPECT_FALSE(ads.BlocksInput());
    EXPECT_FALSE(ads.Press(0.5f, 0.5f));  // the game keeps the rest of the screen
    EXPECT_TRUE(ads.Press(0.1f, CenterY(ads.Banner().area)));  // an ad click, taken
    EXPECT_TRUE(ads.Banner().shown);
    EXPECT_TRUE(sent.empty());

    EXPECT_TRUE(PressCenter(ads.Banner().close));
    EXPECT_FALSE(ads.Banner().shown);
    ASSERT_EQ(sent.size(), 1u);
    // rfind with position 0 is a prefix test, so whatever follows BANNER is left open.
    EXPECT_EQ(sent[0].rfind("ADClose|BANNER", 0), 0u);
    EXPECT_FALSE(ads.Press(0.1f, 0.95f));  // hidden banner takes nothing
}

TEST_F(Overlays, RewardedVideoWatchedToTheEndOrClosedEarly) {
    struct Case {
        float watch;
        bool closeEarly;
        std::string expected;
    };
    const Case cases[] = {
        {3.5f, false, "ShowAwardVideoCallBack|LuckyBox"},
        {1.0f, true, "ShowAwardVideoFailedCallBack|LuckyBox"},
    };
    for (const Case& c : cases) {
        // Both cases run on the same overlays, so messages of the previous case must go first.
        sent.clear();
        ASSERT_TRUE(ads.ShowRewardedVideo("LuckyBox"));
        EXPECT_FALSE(ads.ShowRewardedVideo("SkinShop"));  // one video at a time
        EXPECT_TRUE(ads.BlocksInput());
        EXPECT_TRUE(ads.Press(0.5f, 0.5f));  // taken, nothing happens
        // Steps of 0.5 give 7 updates for 3.5, which passes the 3 second end, and 2 updates for
        // 1.0, which leaves the video running.
        for (float t = 0; t < c.watch; t += 0.5f) ads.Update(0.5f);
        if (c.closeEarly) {
            EXPECT_NEAR(ads.FullScreen().back().remaining, 2.0f, 1e-4);
            EXPECT_TRUE(PressCenter(ads.FullScreen().back().close));
        }
        // In the first case nobody pressed the close mark, so the video must have gone away by
        // itself at its end.
        EXPECT_FALSE(ads.BlocksInput());
        EXPECT_EQ(sent, (std::vector<std::string>{c.expected}));
    }
}

TEST_F(Overlays, InterstitialCardBlocksInputUntilClosed) {
    ads.ShowBanner(true);
    ads.ShowInterstitial("INTERSTITIAL_VIDEO", "NextLevelVideo");
    ads.Update(100.0f);  // a card has no countdown
    EXPECT_TRUE(ads.BlocksInput());
    // The banner's close mark lies under the card: the card takes the press.
    EXPECT_TRUE(PressCenter(ads.Banner().close));
    EXPECT_TRUE(ads.Banner().shown);
    EXPECT_TRUE(PressCenter(ads.FullScreen().back().close));
    EXPECT_FALSE(ads.BlocksInput());
    // Comparing the whole list also proves that the press over the banner's close mark sent no
    // banner message.
    EXPECT_EQ(sent, (std::vector<std::string>{"ADClose|INTERSTITIAL_VIDEO,NextLevelVideo"}));
}

TEST_F(Overlays, ExitQuestionQuitsOnlyOnYes) {
    int quits = 0;
    ads.ShowExitConfirm([&] { ++quits; });
    // Adding 10 makes the two handlers distinguishable: if this one replaced or joined the first,
    // `quits` would not end at exactly 1.
    ads.ShowExitConfirm([&] { quits += 10; });  // a second back press while it shows
    ASSERT_EQ(ads.FullScreen().size(), 1u);
    EXPECT_TRUE(ads.BlocksInput());
    EXPECT_TRUE(ads.Press(0.5f, 0.1f));  // taken, nothing happens
    EXPECT_TRUE(PressCenter(AdOverlays::ExitNoButton()));
    EXPECT_FALSE(ads.BlocksInput());
    EXPECT_EQ(quits, 0);

    // Answering No drops the question, so it has to be asked again, with its handler, before Yes
    // can be pressed.
    ads.ShowExitConfirm([&] { ++quits; });
    EXPECT_TRUE(PressCenter(AdOverlays::ExitYesButton()));
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(ads.BlocksInput());
    EXPECT_TRUE(sent.empty()) << "the question is no ad and reports nothing";
}
