/*
 * Checks which SDK events the analytics front sends and how it counts won levels. The fixture
 * installs a desktop SDK that records calls, so a test drives the front and compares Calls() with
 * the exact, ordered list of events. Win counters live both in public fields of the front and in
 * the settings store, and Initialize() loads the fields from the store. A test that seeds stored
 * counters must therefore call Initialize() again before reporting levels.
 */
#include "SdkFixture.h"
#include "engine/log/Log.h"
#include "sdk/RozezaSdkTools.h"
#include "sdk/analytics/AnalyticsPlatform_None.h"
#include "sdk/analytics/GameAnalyticsManager.h"

namespace {
class Analytics : public SdkFixture {
protected:
    // The base set-up has to run first: it empties the settings store and installs the recording
    // SDK that the later lines call. ClearCalls() comes last so that start-up events do not show
    // up in the exact lists the tests compare.
    void SetUp() override {
        SdkFixture::SetUp();
        RozezaSdkTools::instance()->CustomEvent("warm-up");  // Initialize out of the way
        GameAnalyticsManager::Instance().Initialize();
        ClearCalls();
    }
    GameAnalyticsManager& front() { return GameAnalyticsManager::Instance(); }
};
}  // namespace

TEST_F(Analytics, FirstNormalWinCountsThenFinishes) {
    front().LevelStart(ELevelMode::Normal, 7);
    front().LevelFinish(ELevelMode::Normal, 7);
    // The comparison is ordered: the count event goes out between start and finish, and it carries
    // the new total, 0 + 1 = 1.
    EXPECT_EQ(Calls(), (Strings{"CustomEventMap(level_nor,start,7)",
                                "CustomEventMap(level_pass_count,nor_count,1)",
                                "CustomEventMap(level_nor,finish,7)"}));
    EXPECT_EQ(Engine::SettingsStore::Instance().GetInt("key_PassLevelCount_nor"), 1);
    // A normal win must not even create the challenge key.
    EXPECT_FALSE(Engine::SettingsStore::Instance().HasKey("key_PassLevelCount_cha"));
}

TEST_F(Analytics, CountersPersistAcrossRunsPerTrack) {
    Engine::SettingsStore::Instance().SetInt("key_PassLevelCount_cha", 4);
    front().Initialize();  // a new run reads the stored counters
    front().LevelFinish(ELevelMode::Challenge, 3);
    // Mode None is reported on the challenge track, as level_cha. A failure sends no count event,
    // so the stored 4 becomes 5 through the one finish above and stays there.
    front().LevelFailed(ELevelMode::None, 9);
    EXPECT_EQ(Calls(),
              (Strings{"CustomEventMap(level_pass_count,cha_count,5)",
                       "CustomEventMap(level_cha,finish,3)", "CustomEventMap(level_cha,fail,9)"}));
    EXPECT_EQ(Engine::SettingsStore::Instance().GetInt("key_PassLevelCount_cha"), 5);
    EXPECT_EQ(front().PassLevelCount_nor, 0);
}

TEST_F(Analytics, CountersHoldAtTheTopAndDamagedOnesReadAsZero) {
    struct Case {
        int32_t stored;
        int32_t afterWin;
        bool error;
    };
    // A win at 2147483647 leaves the counter there instead of overflowing, and 2147483646 can
    // still take its last step. A stored -3 counts as damaged: it is read as 0 with an error, so
    // the win gives 1.
    for (const Case& c : {Case{2147483647, 2147483647, false}, Case{2147483646, 2147483647, false},
                          Case{-3, 1, true}}) {
        SCOPED_TRACE(c.stored);
        for (const char* key : {"key_PassLevelCount_nor", "key_PassLevelCount_cha"})
            Engine::SettingsStore::Instance().SetInt(key, c.stored);
        Engine::LogCapture log;
        front().Initialize();
        // Both keys hold the bad value and each logs its own error, hence 2.
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), c.error ? 2 : 0);
        front().LevelFinish(ELevelMode::Normal, 1);
        front().LevelFinish(ELevelMode::Challenge, 1);
        EXPECT_EQ(front().PassLevelCount_nor, c.afterWin);
        EXPECT_EQ(front().PassLevelCount_cha, c.afterWin);
        EXPECT_EQ(Engine::SettingsStore::Instance().GetInt("key_PassLevelCount_nor"), c.afterWin);
        EXPECT_EQ(Engine::SettingsStore::Instance().GetInt("key_PassLevelCount_cha"), c.afterWin);
    }
}

TEST_F(Analytics, RewardVideoEvents) {
    struct Case {
        std::function<void()> report;
        Strings expected;
    };
    // Scene and state are joined with an underscore into one event key. The clickbtn and showbtn
    // states send a second, dedicated button event, while succeed sends only the first. The last
    // case passes the scene as text and keeps the empty third argument.
    const Case cases[] = {
        {[&] {
             front().RewardVideo(ERewardVideoScene::LuckyBox, EAdAnaState::clickbtn, "default");
         },
         {"CustomEventMap(reward_video,LuckyBox_clickbtn,default)", "RewardBtnClick(LuckyBox)"}},
        {[&] { front().RewardVideo(ERewardVideoScene::Result, EAdAnaState::showbtn, "12"); },
         {"CustomEventMap(reward_video,Result_showbtn,12)", "RewardBtnShow(Result)"}},
        {[&] { front().RewardVideo("Result", EAdAnaState::succeed, ""); },
         {"CustomEventMap(reward_video,Result_succeed,)"}},
    };
    for (const Case& c : cases) {
        ClearCalls();
        c.report();
        EXPECT_EQ(Calls(), c.expected);
    }
}

TEST_F(Analytics, OtherEventsAndSilentOnes) {
    front().OpenUI(UIType::challenge);
    front().FirstOpenUI("shop");
    front().InterstitialVideo("NextLevelVideo");
    front().LaunchGame();
    front().FirstLaunchGame();
    // These send nothing.
    front().LevelReplay(ELevelMode::Normal, 1);
    front().OpenUI_Oversea("x");
    front().VirtualCurrencyConsum("coin", 1, "w", "l");
    front().VirtualCurrencyObtain("coin", 1, "w", "l");
    front().SkillObtain("s", 1, "w", "l");
    front().SkillConsum("s", 1, "w", "l");
    EXPECT_EQ(Calls(),
              (Strings{"CustomEventMap(open_ui,challenge,1)", "CustomEvent(FirstOpen_shop)",
                       "CustomEventMap(interstitial_video,NextLevelVideo,1)",
                       "CustomEvent(launch_game)", "CustomEvent(first_launch_game)"}));

    // The silent back end switches everything off without touching the callers.
    front().analyticsPlatform = std::make_unique<MGameAnalytics::AnalyticsPlatform_None>();
    // Drops the five events recorded above, so the empty list below speaks only for the silent
    // back end.
    ClearCalls();
    front().LevelStart(ELevelMode::Normal, 1);
    front().LevelFinish(ELevelMode::Normal, 1);
    EXPECT_EQ(Calls(), Strings{});
    EXPECT_EQ(front().PassLevelCount_nor, 1);  // counting is the front's job
}
