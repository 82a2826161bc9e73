/*
 * Checks the ad logic against a fake SDK that records each call as text, with its answers set
 * through options. Tests trigger ads, buttons or level wins, move the clock, and compare the
 * recorded calls with the expected ones. Replies such as a closed banner or a finished video come
 * back as queued scene messages, so they take effect only once delivered, and a reward is paid one
 * scheduler step later still. The managers, the stored win count and the static events are shared,
 * which is why start-up order and clean-up matter.
 */
#include "SdkFixture.h"
#include "engine/log/Log.h"
#include "framework/message/MessageID.h"
#include "sdk/RozezaSdkTools.h"
#include "sdk/ads/AdsController.h"
#include "sdk/ads/GameADManager.h"
#include "sdk/analytics/GameAnalyticsManager.h"

namespace {

// Takes the place of a real button for the reward logic: it keeps visibility and handlers in plain
// fields, so tests can read them and click without any UI.
class FakeButton : public AdsLogic::IRewardButton {
public:
    void SetButtonVisible(bool v) override { visible = v; }
    // Duplicates are kept, so registering the same button twice without removing the old handler
    // would show in the list's size.
    void AddClickListener(const Extend::Event::Callback<>& h) override { handlers.push_back(h); }
    void RemoveClickListener(const Extend::Event::Callback<>& h) override {
        // Removes the first equal handler only; one that was not added is ignored.
        auto it = std::find(handlers.begin(), handlers.end(), h);
        if (it != handlers.end()) handlers.erase(it);
    }
    void Click() {
        // Runs over a copy, because a handler may add or remove handlers during the click and so
        // invalidate the iteration.
        for (const auto& h : std::vector(handlers)) h();
    }
    bool visible = true;
    std::vector<Extend::Event::Callback<>> handlers;
};

// Start-up as the app entry runs it for these managers.
class Ads : public SdkFixture {
protected:
    void SetUp() override {
        SdkFixture::SetUp();
        StartUp();
    }
    // Also called directly by tests that need the managers to read changed stored or remote
    // values. The recorded calls are cleared last, so start-up's own SDK calls do not appear in a
    // test's expectations.
    void StartUp() {
        RozezaConfig::Initialize();
        GameAnalyticsManager::Instance().Initialize();
        GameADManager::instance()->Initialize();
        AdsController::Instance()->Initialize();
        ClearCalls();
    }
    AdsController& ads() { return *AdsController::Instance(); }
    GameADManager& manager() { return *GameADManager::instance(); }

    // Runs frames of one second from `from` to `to` and returns the banner calls with their time.
    Strings RunBanner(int from, int to) {
        Strings out;
        for (int t = from; t <= to; ++t) {
            // Cleared before each second, so a recorded call can be stamped with the second it
            // came in. Calls recorded earlier are lost.
            ClearCalls();
            // Frame takes the absolute clock time in this fixture, not the time passed.
            Frame(static_cast<float>(t));
            // The two names differ in their first letter: o for open, c for close.
            for (const auto& c : Calls({"openBannerADBottom", "closeBannerAD"}))
                out.push_back(std::to_string(t) + ":" + (c[0] == 'o' ? "show" : "hide"));
        }
        return out;
    }
    void CloseBanner(float time) {
        // The clock is set before delivery, because the back-off is counted from the time at which
        // the close arrives.
        Engine::GameClock::SetTime(time);
        Engine::Java::SendMessageToScene("RozezaSdk", "ADClose", "BANNER,bottom");
        Engine::Java::DeliverPendingMessages();
    }
};

}  // namespace

TEST_F(Ads, BannerCyclesTwentyFiveOnFiveOff) {
    Frame(0);
    ads().ShowBannerAD();
    // The show at 0 comes before the recorded range. Then 0 + 25 hides, 25 + 5 shows, and the
    // cycle repeats from 30.
    EXPECT_EQ(RunBanner(1, 61), (Strings{"25:hide", "30:show", "55:hide", "60:show"}));
}

TEST_F(Ads, BannerBacksOffAfterClosesAndStopsAfterTheThird) {
    Frame(0);
    ads().ShowBannerAD();  // shown at 0, 30, 60, 90
    RunBanner(1, 99);
    // The first close costs 60 s: the next show is at 100 + 60 = 160, and the normal cycle follows
    // with 185 and 190.
    CloseBanner(100);
    EXPECT_EQ(RunBanner(100, 170), (Strings{"160:show"}));
    EXPECT_EQ(RunBanner(171, 199), (Strings{"185:hide", "190:show"}));
    // The second close costs twice as much: 200 + 120 = 320.
    CloseBanner(200);
    EXPECT_EQ(RunBanner(200, 330), (Strings{"320:show"}));
    CloseBanner(331);
    EXPECT_EQ(manager().BannerCloseCount(), 3);
    // Far longer than either earlier wait, so a further back-off would have ended within this
    // range.
    EXPECT_EQ(RunBanner(331, 800), Strings{});
}

TEST_F(Ads, AdCloseOfAnotherKindChangesNothing) {
    Engine::LogCapture log;
    Frame(0);
    ads().ShowBannerAD();
    // The first field names the kind of ad, so BANNER in the second place must not count as a
    // banner close.
    Engine::Java::SendMessageToScene("RozezaSdk", "ADClose", "INTERSTITIAL_VIDEO,BANNER");
    Frame(1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Info, "close = INTERSTITIAL_VIDEO,BANNER"), 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Info, "change state  "), 1);
    EXPECT_EQ(manager().BannerCloseCount(), 0);
    // The cycle still runs from the show at 0: the foreign close has not shifted it.
    EXPECT_EQ(RunBanner(2, 30), (Strings{"25:hide", "30:show"}));
}

TEST_F(Ads, NoBannerOrVideosWhenAdsAreOff) {
    // Set after start-up has already run, so the switch must be asked when an ad is wanted and not
    // remembered from the start.
    sdk->Options().includeAD = false;
    FakeButton button;
    Frame(0);
    ads().ShowBannerAD();
    EXPECT_FALSE(ads().SetRewardAdBtn(&button, ERewardVideoScene::Result, true, "7", [] {}));
    EXPECT_FALSE(button.visible);
    ads().TriggerADEvent(EADTrigger::NorLvWin);
    ads().TriggerADEvent(EADTrigger::NorLvSettlement_ToNext);
    RunBanner(1, 100);
    EXPECT_EQ(Calls({"openBannerADBottom", "showInterstitialVideoAd", "openAwardVideoAD"}),
              Strings{});
}

TEST_F(Ads, InterstitialPacing) {
    struct Case {
        const char* name;
        int fstVideo, intervalNum, storedWins;
        // Per win of this run: whether leaving its result requests an interstitial.
        std::vector<bool> due;
    };
    // The lists count the wins of this run, not the total. With 5 stored wins and IntervalNum 2,
    // the first win of the run requests nothing, while the second and third do.
    const Case cases[] = {
        {"first run, defaults", 1, 1, 0, {true, true, true}},
        {"FstVideo 3, IntervalNum 2", 3, 2, 0, {false, false, true, true}},
        {"later run, IntervalNum 2", 1, 2, 5, {false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new run: fresh scene and managers, the stored win count of earlier runs.
        TearDown();
        // The base version is called on purpose: the override would start the managers before the
        // stored count and remote values below are in place.
        SdkFixture::SetUp();
        Engine::SettingsStore::Instance().SetInt("AdsContpassLvCount", c.storedWins);
        sdk->Options().remote = {{"FstVideo", c.fstVideo}, {"IntervalNum", c.intervalNum}};
        // Must come after the two settings above, since initialising reads the stored win count.
        StartUp();
        for (std::size_t win = 0; win < c.due.size(); ++win) {
            ClearCalls();
            MessageCenter::SendMessage(MessageID::LEVEL_NOR_WIN);
            // Exits alternate, so both are covered: an even index goes to the next level, an odd
            // one to the menu, each with its own placement name.
            const bool toNext = win % 2 == 0;
            ads().TriggerADEvent(toNext ? EADTrigger::NorLvSettlement_ToNext
                                        : EADTrigger::NorLvSettlement_ToMenu);
            const Strings expected =
                c.due[win] ? Strings{std::string("showInterstitialVideoAd(") +
                                     (toNext ? "NextLevelVideo" : "BackMenuVideo") + ")"}
                           : Strings{};
            EXPECT_EQ(Calls({"showInterstitialVideoAd"}), expected) << "win " << win + 1;
        }
        // Wins add to the stored count, for example 5 + 3 = 8 in the last case, and the store must
        // hold the same number.
        EXPECT_EQ(ads().PassNorLvCount(), c.storedWins + static_cast<int>(c.due.size()));
        EXPECT_EQ(Engine::SettingsStore::Instance().GetInt("AdsContpassLvCount"),
                  ads().PassNorLvCount());
    }
}

// The coins of a payment fly for a moment; an interstitial asked for meanwhile opens only once
// they have landed, and a later, longer hold keeps it back for the rest.
TEST_F(Ads, InterstitialWaitsForTheHoldToRunOut) {
    StartUp();
    // Moves to an absolute time and also runs the scene's starts and updates, because a held
    // interstitial opens in a later step and not inside the trigger.
    const auto step = [&](float time) {
        Frame(time);
        scene->RunStarts();
        scene->RunUpdate();
    };
    MessageCenter::SendMessage(MessageID::LEVEL_NOR_WIN);
    step(10.0f);
    // Holds until 10.0 + 1.0 = 11.0.
    ads().HoldInterstitials(1.0f);
    ClearCalls();
    ads().TriggerADEvent(EADTrigger::NorLvSettlement_ToNext);
    EXPECT_TRUE(ads().InterstitialWaiting());
    step(10.5f);
    // This would end at 10.7, before the 11.0 already set.
    ads().HoldInterstitials(0.2f);  // shorter than what is left: changes nothing
    // Lies between 10.7 and 11.0, so an interstitial opening here would mean that the shorter hold
    // had replaced the longer one.
    step(10.9f);
    EXPECT_EQ(Calls({"showInterstitialVideoAd"}), Strings{});
    ads().HoldInterstitials(0.6f);  // until 11.5
    // Past the first hold's end at 11.0 but before 11.5, so only the extension keeps the
    // interstitial back.
    step(11.2f);
    EXPECT_EQ(Calls({"showInterstitialVideoAd"}), Strings{});
    step(11.55f);
    EXPECT_EQ(Calls({"showInterstitialVideoAd"}),
              Strings{"showInterstitialVideoAd(NextLevelVideo)"});
    EXPECT_FALSE(ads().InterstitialWaiting());
    step(12.0f);  // opened once
    // The calls have not been cleared since the hold began, so the count covers the whole wait.
    EXPECT_EQ(Calls({"showInterstitialVideoAd"}).size(), 1u);

    // Without a hold it opens at once.
    ClearCalls();
    MessageCenter::SendMessage(MessageID::LEVEL_NOR_WIN);
    ads().TriggerADEvent(EADTrigger::NorLvSettlement_ToMenu);
    EXPECT_EQ(Calls({"showInterstitialVideoAd"}),
              Strings{"showInterstitialVideoAd(BackMenuVideo)"});
}

TEST_F(Ads, FirstWinWithDefaultsSetsTheCounters) {
    MessageCenter::SendMessage(MessageID::LEVEL_NOR_WIN);
    EXPECT_EQ(ads().PassNorLvCount(), 1);
    // Relies on the level trigger being first in the list. With another type in that place the
    // cast gives null and the test stops at the assertion.
    auto* trigger = dynamic_cast<AdsLogic::ADTrigger_LvSuccess*>(ads().Triggers().at(0).get());
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->LvCounter(), 2);
}

TEST_F(Ads, WinCounterHoldsAtTheTopAndADamagedOneReadsAsZero) {
    struct Case {
        int32_t stored;
        int32_t afterWin;
        bool error;
    };
    // The first value is the largest 32-bit integer, where one more win would overflow, so the
    // count stays. The second is negative: it is reported, read as 0, and becomes 1 with the win.
    for (const Case& c : {Case{2147483647, 2147483647, false}, Case{-8, 1, true}}) {
        SCOPED_TRACE(c.stored);
        Engine::SettingsStore::Instance().SetInt("AdsContpassLvCount", c.stored);
        Engine::LogCapture log;
        // Reads the count again from the store, where the value was just replaced.
        ads().Initialize();
        EXPECT_EQ(log.Contains(Engine::LogLevel::Error, "\"AdsContpassLvCount\" holds"), c.error);
        // Triggered directly and not by message, since each Initialize adds a listener and a
        // message could then count more than once.
        ads().TriggerADEvent(EADTrigger::NorLvWin);
        EXPECT_EQ(ads().PassNorLvCount(), c.afterWin);
        EXPECT_EQ(Engine::SettingsStore::Instance().GetInt("AdsContpassLvCount"), c.afterWin);
        MessageCenter::Clear();  // Initialize listens again
    }
}

TEST_F(Ads, RewardPaidOneStepAfterTheMatchingSuccessOnly) {
    int paid = 0;
    ads().ShowRewardVideo(ERewardVideoScene::SkinShop, "1005", [&] { ++paid; });
    EXPECT_EQ(Calls(),
              (Strings{"CustomEventMap(reward_video,SkinShop_clickbtn,1005)",
                       "RewardBtnClick(SkinShop)", "includeAD()", "openAwardVideoAD(SkinShop)"}));
    ASSERT_TRUE(sdk->Overlays().BlocksInput());

    // The SDK reports another placement: analytics still go out, nothing is paid.
    ClearCalls();
    // The request was for SkinShop, so this success names a placement that nobody asked for.
    Engine::Java::SendMessageToScene("RozezaSdk", "ShowAwardVideoCallBack", "LuckyBox");
    Frame(0.1f);
    // A payment would come one step after the callback, so a second frame is run before checking
    // that there is none.
    Frame(0.2f);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(Calls(), (Strings{"CustomEvent(AwardVideo_Finished_LuckyBox)",
                                "CustomEventMap(reward_video,LuckyBox_succeed,)",
                                "CustomEventMap(reward_video,SkinShop_succeed,1005)"}));
    // ...and the handler is gone: the real video's end pays nothing either.
    EXPECT_FALSE(GameADManager::eventAwardVideoCallBack.HasHandlers());

    // A fresh request; the stand-in's video (still up from the first request, SkinShop) is
    // watched to the end: its countdown runs out.
    ads().ShowRewardVideo(ERewardVideoScene::SkinShop, "1005", [&] { ++paid; });
    // Far more than the countdown needs; the end of the video queues its success message.
    sdk->Update(100.0f);
    ClearCalls();
    Engine::GameClock::SetTime(1.0f);
    // Delivers the message without running the scheduler, which makes the state between callback
    // and payment visible.
    Engine::Java::DeliverPendingMessages();
    EXPECT_EQ(paid, 0);  // not inside the callback
    EXPECT_EQ(Calls(), (Strings{"CustomEvent(AwardVideo_Finished_SkinShop)",
                                "CustomEventMap(reward_video,SkinShop_succeed,)",
                                "CustomEventMap(reward_video,SkinShop_succeed,1005)"}));
    // The payment is scheduled for this step, outside the SDK's callback.
    Scheduler::Instance().Update();
    EXPECT_EQ(paid, 1);
    // More frames must not pay the same request again.
    Frame(2.0f);
    Frame(3.0f);
    EXPECT_EQ(paid, 1);
}

TEST_F(Ads, UnfinishedVideoPaysNothingAndKeepsTheRequestPending) {
    int paid = 0;
    std::vector<std::string> closed;
    struct Listener {
        std::vector<std::string>* out;
        void OnClose(const std::string& s) { out->push_back(s); }
    } listener{&closed};
    GameADManager::eventAwardVideoClose.Add(EXTEND_CALLBACK(&listener, &Listener::OnClose));
    ads().ShowRewardVideo(ERewardVideoScene::LuckyBox, "default", [&] { ++paid; });
    ClearCalls();
    // The player closes the stand-in's video early.
    ASSERT_TRUE(sdk->Overlays().Press(0.95f, 0.05f));
    // Delivers the close message and leaves a step in which a wrongly scheduled payment would run.
    Frame(0.1f);
    Frame(0.2f);
    EXPECT_EQ(paid, 0);
    // The close event carries the placement name.
    EXPECT_EQ(closed, (Strings{"LuckyBox"}));
    EXPECT_EQ(Calls(), (Strings{"CustomEvent(AwardVideo_Unfinished_LuckyBox)"}));
    // A later success for the same placement still pays the pending request.
    Engine::Java::SendMessageToScene("RozezaSdk", "ShowAwardVideoCallBack", "LuckyBox");
    Frame(0.3f);
    EXPECT_EQ(paid, 1);
    // The event is static and its callback points to a local of this test, so it must be emptied
    // before the test returns.
    GameADManager::eventAwardVideoClose.Clear();
}

TEST_F(Ads, ReadinessCodes) {
    // Only codes 3 and 5 mean that a video can be played; each other code from 0 to 9 must read as
    // not ready.
    for (int32_t code = 0; code <= 9; ++code) {
        sdk->Options().hasAwardVideoAD = code;
        EXPECT_EQ(manager().HasAwardVideoAD("Result"), code == 3 || code == 5) << code;
    }
}

TEST_F(Ads, RewardButtonRegistry) {
    FakeButton button;
    int paid = 0;
    EXPECT_TRUE(
        ads().SetRewardAdBtn(&button, ERewardVideoScene::Result, true, "7", [&] { ++paid; }));
    EXPECT_TRUE(button.visible);
    // The order matters: ads in general, then the incentive switch, then readiness, and the show
    // reports only once the button is really shown.
    EXPECT_EQ(Calls(),
              (Strings{"includeAD()", "showState(incentive_ad_2)", "hasAwardVideoAD(Result)",
                       "CustomEventMap(reward_video,Result_showbtn,7)", "RewardBtnShow(Result)"}));
    // Registering again replaces the record: one record, one click handler.
    EXPECT_TRUE(
        ads().SetRewardAdBtn(&button, ERewardVideoScene::Result, true, "8", [&] { ++paid; }));
    EXPECT_EQ(ads().BtnControl()->Count(), 1u);
    EXPECT_EQ(button.handlers.size(), 1u);

    ClearCalls();
    button.Click();
    // The report carries 8, the value from the second registration, and the video is opened once.
    EXPECT_EQ(
        Calls({"openAwardVideoAD", "CustomEventMap"}),
        (Strings{"CustomEventMap(reward_video,Result_clickbtn,8)", "openAwardVideoAD(Result)"}));

    // Removing hides and unregisters; a button never registered is hidden too.
    EXPECT_FALSE(ads().SetRewardAdBtn(&button, ERewardVideoScene::Result, false, "", nullptr));
    EXPECT_FALSE(button.visible);
    EXPECT_TRUE(button.handlers.empty());
    EXPECT_EQ(ads().BtnControl()->Count(), 0u);
    FakeButton stranger;
    EXPECT_FALSE(ads().SetRewardAdBtn(&stranger, ERewardVideoScene::LuckyBox, false, "", nullptr));
    // It started out visible, so this proves that the call hid it although no record existed.
    EXPECT_FALSE(stranger.visible);

    // No video ready: hidden, not registered, no showbtn report.
    sdk->Options().hasAwardVideoAD = 1;
    // The calls from registering and clicking must go first, or their reports would fail the check
    // that nothing is reported.
    ClearCalls();
    EXPECT_FALSE(ads().SetRewardAdBtn(&button, ERewardVideoScene::Result, true, "7", [] {}));
    EXPECT_FALSE(button.visible);
    EXPECT_EQ(Calls({"CustomEventMap"}), Strings{});
    // The incentive switch off also hides it, and the readiness is then not asked.
    sdk->Options().hasAwardVideoAD = 3;
    // Readiness is back at 3, so the switch alone is what hides the button here.
    sdk->Options().showState = false;
    ClearCalls();
    EXPECT_FALSE(ads().SetRewardAdBtn(&button, ERewardVideoScene::Result, true, "7", [] {}));
    // The list ends at the switch, with no readiness query after it.
    EXPECT_EQ(Calls(), (Strings{"includeAD()", "showState(incentive_ad_2)"}));
}

TEST_F(Ads, StartUpAsksReadinessForEveryAwardName) {
    ClearCalls();
    // Run a second time because the fixture cleared the calls of the first.
    manager().Initialize();
    const Strings calls = Calls();
    // Stops the test on a wrong count, so the first and last entries below are not read from an
    // empty list.
    ASSERT_EQ(calls.size(), 19u);
    EXPECT_EQ(calls.front(), "hasAwardVideoAD(none)");
    EXPECT_EQ(calls.back(), "hasAwardVideoAD(chaRevive)");
    EXPECT_TRUE(GameADManager::IsAwardType("freeSkin"));
    // Names are compared with their case.
    EXPECT_FALSE(GameADManager::IsAwardType("FreeSkin"));
}

TEST_F(Ads, GuardedPlayChecksReadiness) {
    Engine::LogCapture log;
    // 2 is not one of the ready codes, so the guarded call logs a notice and opens nothing.
    sdk->Options().hasAwardVideoAD = 2;
    manager().PlayAwardVideo("Result");
    EXPECT_EQ(log.Count(Engine::LogLevel::Info, "提示广告没有准备好"), 1);
    EXPECT_EQ(Calls({"openAwardVideoAD"}), Strings{});
    sdk->Options().hasAwardVideoAD = 3;
    // Replaces the connection check with one that reports no network.
    GameADManager::SetInternetReachability([] { return false; });
    ClearCalls();
    manager().PlayAwardVideo("Result");
    // The check is static, so it is reset here and does not carry over into other tests.
    GameADManager::SetInternetReachability(nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Info, "提示网络"), 1);
    // Being offline adds a notice to the log but does not stop the request: the video is still
    // opened.
    EXPECT_EQ(Calls(), (Strings{"hasAwardVideoAD(Result)", "CustomEvent(AwardVideo_Play_Result)",
                                "includeAD()", "openAwardVideoAD(Result)"}));
}
