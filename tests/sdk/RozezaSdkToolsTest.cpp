/*
 * Tests the bridge between the game and the Java SDK in both directions. Outgoing calls are
 * compared with the names and argument order the fake SDK recorded; incoming ones are sent as
 * scene messages to the object "RozezaSdk" and delivered by running a frame. The bridge object is
 * created on first access, so tests that send messages fetch the instance first. Remote config
 * values, time conversions and the channel-dependent button are covered too.
 */
#include "sdk/RozezaSdkTools.h"

#include "Config/CommonFunction.h"
#include "SdkFixture.h"
#include "engine/log/Log.h"
#include "sdk/MoreGameBtn.h"

using Engine::LogCapture;
using Engine::LogLevel;
namespace CommonFunction = Assets::Config::CommonFunction;

using RozezaSdk = SdkFixture;

// The first access creates the receiver below "Main", and later ones return the same object. The
// name matters, because SDK messages are addressed to "RozezaSdk".
TEST_F(RozezaSdk, AccessorCreatesTheCallbackReceiverUnderMain) {
    RozezaSdkTools* tools = RozezaSdkTools::instance();
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->gameObject()->Name(), "RozezaSdk");
    EXPECT_EQ(tools->gameObject()->Parent()->Name(), "Main");
    EXPECT_EQ(RozezaSdkTools::instance(), tools);
    EXPECT_EQ(scene->Find("RozezaSdk"), tools->gameObject());

    // Without "Main" (and no bridge in the scene) there is none.
    Engine::Scene empty;
    // Switches the active scene before destroying the old one, so that the accessor looks into a
    // living scene that has no "Main".
    Engine::Scene::SetActive(&empty);
    scene.reset();
    EXPECT_EQ(RozezaSdkTools::instance(), nullptr);
}

// Loading the config is what first touches the SDK here: one Initialize, then the five remote
// integers in a fixed order. The later CustomEvent must not initialise again.
TEST_F(RozezaSdk, OneInitializeBeforeTheFirstCallAndNeverAgain) {
    RozezaConfig::Initialize();
    RozezaSdkTools::instance()->CustomEvent("x");
    EXPECT_EQ(Calls(),
              (Strings{"Initialize()", "GetConfigInt(FstAwardPop)",
                       "GetConfigInt(AwardIntervalNum)", "GetConfigInt(DelayGiveUp)",
                       "GetConfigInt(FstVideo)", "GetConfigInt(IntervalNum)", "CustomEvent(x)"}));
    EXPECT_EQ(sdk->InitializeCount(), 1);
}

// A remote 0 cannot be told from "not set", so IntervalNum becomes its default 1, while -2 is
// kept. AwardIntervalNum and DelayGiveUp were never set and show their defaults.
TEST_F(RozezaSdk, RemoteIntegersFallBackToDefaults) {
    SetRemote("FstVideo", 4);
    SetRemote("IntervalNum", 0);
    SetRemote("FstAwardPop", -2);
    RozezaConfig::Initialize();
    EXPECT_EQ(RozezaConfig::FstVideo, 4);
    EXPECT_EQ(RozezaConfig::IntervalNum, 1);   // 0 means the default applies
    EXPECT_EQ(RozezaConfig::FstAwardPop, -2);  // any other answer is taken as it is
    EXPECT_EQ(RozezaConfig::AwardIntervalNum, 3);
    EXPECT_EQ(RozezaConfig::DelayGiveUp, 1);

    ClearCalls();
    EXPECT_EQ(CommonFunction::GetRozezaValue("FstVideo", 1), 4);
    EXPECT_EQ(CommonFunction::GetRozezaValue("Missing", 9), 9);
    EXPECT_EQ(CommonFunction::GetRozezaValue("", 7), 7);
    // Three lookups give only two SDK calls: an empty key returns its fallback without asking
    // Java.
    EXPECT_EQ(Calls(), (Strings{"GetConfigInt(FstVideo)", "GetConfigInt(Missing)"}));
}

// Several Java methods take their arguments in another order than the C++ ones: startLevelVorn(12,
// "s") arrives as (s,12). The flag of ShowBannerAd picks bottom for true and top for false, and
// its name argument is not passed on.
TEST_F(RozezaSdk, OperationsReachJavaWithTheirNamesAndArgumentOrder) {
    RozezaSdkTools& t = *RozezaSdkTools::instance();
    t.ShowBannerAd("main", true);
    t.ShowBannerAd("main", false);
    t.startLevelVorn(12, "s");
    t.failLevelVorn(3, 50, "seg");
    t.AdjustCustomEventMap("e", "k", "v");
    t.AdjustCustomEventMapString("e", "kv");
    t.LevelStart("7");
    // 1 << 33 is 8589934592, which does not fit into 32 bits, so a narrowing anywhere on the way
    // would change the recorded number.
    t.sendGamingInfo(2, int64_t{1} << 33);
    EXPECT_FALSE(t.joinQQGroup("123"));
    const int64_t ms = t.GetStandardTime();
    EXPECT_EQ(t.curdateTime, RozezaSdkTools::dtVal2Bcd(ms));
    EXPECT_EQ(Calls(),
              (Strings{"Initialize()", "openBannerADBottom()", "openBannerADTop()",
                       "startLevelVorn(s,12)", "failLevelVorn(seg,3,50)",
                       "AdjustCustomEvent(e,k,v)", "AdjustCustomEventMap(e,kv)", "startLevel(7)",
                       "CustomEventMap(Level,LevelStart,7)", "sendGamingInfo(2,8589934592)",
                       "joinQQGroup(123)", "getStandardTime()"}));
}

// The callback is held from GotoMarket until the answer arrives and is then dropped. A "GetMarket"
// message before the visit finds nothing to run, and one after it must not run the callback a
// second time.
TEST_F(RozezaSdk, StorePageCallbackRunsOnceAndOnlyAfterAVisit) {
    RozezaSdkTools& t = *RozezaSdkTools::instance();
    int runs = 0;
    Engine::Java::SendMessageToScene("RozezaSdk", "GetMarket", "");
    Frame(0);
    EXPECT_FALSE(t.IsGotoMarket);

    t.GotoMarket([&] { ++runs; });
    EXPECT_TRUE(t.IsGotoMarket);
    EXPECT_EQ(runs, 0);
    Frame(0.1f);  // the stand-in answers with "GotoMarketCallBack"
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(t.IsGotoMarket);
    Engine::Java::SendMessageToScene("RozezaSdk", "GetMarket", "");
    Frame(0.2f);
    EXPECT_EQ(runs, 1);
}

TEST_F(RozezaSdk, ProtocolCallbacksAreAcceptedAndConfigCallbackIsLogged) {
    // Creates the receiver before any message is sent, and before log capture begins, so that only
    // the handling of the three messages is counted.
    RozezaSdkTools::instance();
    LogCapture log;
    for (const char* m : {"LoadConfCallBack", "onAdCallback", "ShareCallBack"})
        Engine::Java::SendMessageToScene("RozezaSdk", m, "abc");
    Frame(0);
    EXPECT_EQ(log.Count(LogLevel::Error, "配置回调abc"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);  // the other two have no effect, and no "no method"
}

// Milliseconds since 1970 become a date and time, and dates become whole seconds, cut toward zero:
// 1999 ms gives 1. The result is unsigned, so one second before 1970 wraps to the largest 64-bit
// value; -1500 ms is cut to -1 and gives the same, where rounding down would give -2.
TEST_F(RozezaSdk, DateTimeConversions) {
    using namespace std::chrono;
    const SdkDateTime epoch{};
    EXPECT_EQ(RozezaSdkTools::dtVal2Bcd(0), epoch);
    EXPECT_EQ(RozezaSdkTools::GetDateTime(epoch + minutes(1)), 60u);
    EXPECT_EQ(RozezaSdkTools::GetDateTime(epoch + milliseconds(1999)), 1u);
    EXPECT_EQ(RozezaSdkTools::GetDateTime(epoch - seconds(1)), ~uint64_t{0});  // before 1970
    EXPECT_EQ(RozezaSdkTools::GetDateTime(epoch - milliseconds(1500)), ~uint64_t{0});  // toward 0
    const auto now = RozezaSdkTools::NowTime();
    // Local time is at most 14 hours away from UTC, so 15 is a bound that holds in every time
    // zone.
    EXPECT_LT(
        std::abs(duration_cast<hours>(now - floor<milliseconds>(system_clock::now())).count()),
        15);  // local time: within a time zone of UTC
}

// The channel must equal "oppo" exactly; other case, a trailing space or a shorter string hide the
// button. The binder fires the click at once, so a visible button also shows that its click opens
// the SDK page.
TEST_F(RozezaSdk, MoreGamesButtonOnlyOnTheOppoChannel) {
    int binds = 0;
    MoreGameBtn::SetClickBinder([&](Engine::GameObject&, std::function<void()> onClick) {
        ++binds;
        onClick();
    });
    const std::pair<const char*, bool> cases[] = {
        {"", false}, {"OPPO", false}, {"oppo ", false}, {"opp", false}, {"oppo", true}};
    for (const auto& [channel, visible] : cases) {
        sdk->Options().channel = channel;
        ClearCalls();
        binds = 0;
        Engine::GameObject* button = Engine::GameObject::Create("MoreGame");
        button->AddComponent<MoreGameBtn>();
        // The channel is asked for when the component starts, not when it is added, so the option
        // and the cleared call list must be in place before this.
        scene->RunStarts();
        EXPECT_EQ(button->ActiveSelf(), visible) << '"' << channel << '"';
        EXPECT_EQ(binds, visible ? 1 : 0);
        EXPECT_EQ(Calls({"GetChannelName", "LeisureGameSubject"}),
                  visible ? (Strings{"GetChannelName()", "LeisureGameSubject()"})
                          : (Strings{"GetChannelName()"}));
    }
    // The binder is static and its lambda refers to the local counter, so it must not outlive this
    // test.
    MoreGameBtn::SetClickBinder(nullptr);
}
