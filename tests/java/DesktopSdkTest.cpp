/*
 * Runs the desktop SDK the way the game does: a platform is installed from a set of options, the
 * activity is fetched through the player class, and its methods are called by their Java names.
 * Answers are checked against the options, which come from defaults, a settings file, the
 * environment or the command line. Calls leave a trace file and log warnings, while callbacks
 * travel the other way, waiting in the SceneMessages queue until DeliverPendingMessages hands them
 * to a registered receiver. That queue is shared by the whole process, so the fixture empties it
 * around each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "java/Java.h"
#include "java/desktop/DesktopPlatform.h"

using namespace Engine::Java;
using namespace Engine::Java::Desktop;
using Engine::LogCapture;
using Engine::LogLevel;
namespace fs = std::filesystem;

namespace {

// The process id in the name keeps test processes running side by side off each other's files. Any
// leftover is deleted, so the returned path names no file yet; the missing-file case and the trace
// test rely on that. Asking twice for one name in a process gives the same path and deletes what
// was there.
fs::path TempFile(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / "wash_test_java";
    fs::create_directories(dir);
    fs::path p = dir / (name + "_" + std::to_string(::getpid()));
    fs::remove(p);
    return p;
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the text
// is on disk before the caller loads it. An existing file is replaced, not appended to.
void Write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Each line must be a complete JSON value by itself: parse throws on a broken or blank line, which
// fails the calling test. A file that can't be opened gives an empty list.
std::vector<nlohmann::json> ReadLines(const fs::path& p) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(p);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// Looks the activity up afresh on each call, so call it after InstallDesktopPlatform to reach the
// SDK that was just installed.
JavaObject Activity() {
    return JavaClass(kPlayerClassName).GetStatic<JavaObject>(kPlayerActivityField);
}

// Clearing before guards against messages left by other tests in this process; clearing after
// keeps this test's undelivered callbacks from reaching a later receiver.
struct DesktopSdkFixture : ::testing::Test {
    void SetUp() override { SceneMessages::Instance().ClearPending(); }
    void TearDown() override { SceneMessages::Instance().ClearPending(); }
};

}  // namespace

// The SDK's whole method table, as the game's bridge calls it: Java name and descriptor.
TEST_F(DesktopSdkFixture, OffersEverySdkMethodWithItsSignature) {
    const char* S = "Ljava/lang/String;";
    // Builds a JNI descriptor from shorthand: S becomes the String class, other letters pass
    // through as primitive types. For example d("SI", "V") gives "(Ljava/lang/String;I)V".
    auto d = [&](std::string params, std::string result) {
        std::string out = "(";
        for (char c : params) out += c == 'S' ? std::string(S) : std::string(1, c);
        return out + ")" + (result == "S" ? std::string(S) : result);
    };
    // A method is matched by name and descriptor together, so an int (I) where the bridge passes a
    // long (J) counts as a missing method.
    const std::pair<const char*, std::string> table[] = {
        {"Initialize", d("", "V")},
        {"CustomEvent", d("S", "V")},
        {"CustomEventMap", d("SSS", "V")},
        {"CustomEventMapString", d("SS", "V")},
        {"AdjustCustomEvent", d("SSS", "V")},
        {"AdjustCustomEventMap", d("SS", "V")},
        {"CustomEventObject", d("SSSSSSS", "V")},
        {"RewardBtnShow", d("S", "V")},
        {"RewardBtnClick", d("S", "V")},
        {"startLevel", d("S", "V")},
        {"failLevel", d("S", "V")},
        {"finishLevel", d("S", "V")},
        {"startLevelVorn", d("SI", "V")},
        {"failLevelVorn", d("SII", "V")},
        {"finishLevelVorn", d("SII", "V")},
        {"onUnlockStage", d("SI", "V")},
        {"savePlayerInfo", d("II", "V")},
        {"sendGamingInfo", d("IJ", "V")},
        {"includeAD", d("", "Z")},
        {"showState", d("S", "Z")},
        {"hasAwardVideoAD", d("S", "I")},
        {"openAwardVideoAD", d("S", "Z")},
        {"showInterstitialVideoAd", d("S", "V")},
        {"openInterstitialAD", d("S", "V")},
        {"openBannerADBottom", d("", "V")},
        {"openBannerADTop", d("", "V")},
        {"closeBannerAD", d("", "V")},
        {"hasNative", d("S", "Z")},
        {"showNativeAd", d("SIIII", "V")},
        {"hideNativeAd", d("", "V")},
        {"closeNativeAd", d("", "V")},
        {"setNativeAdSize", d("II", "V")},
        {"showADTip", d("", "Z")},
        {"GetConfigInt", d("S", "I")},
        {"GetConfigString", d("S", "S")},
        {"GetConfigLong", d("S", "J")},
        {"GetConfigFloat", d("S", "F")},
        {"GetConfigDouble", d("S", "D")},
        {"GetConfigBoolean", d("S", "Z")},
        {"GetChannelName", d("", "S")},
        {"LeisureGameSubject", d("", "V")},
        {"exit", d("", "V")},
        {"GetSDKVersion", d("", "S")},
        {"showPrivacyPolicy", d("", "V")},
        {"gotoMarket", d("", "V")},
        {"gameForum", d("", "V")},
        {"share", d("S", "V")},
        {"showLogin", d("", "Z")},
        {"showMarket", d("", "Z")},
        {"getStandardTime", d("", "J")},
        {"callPhone", d("S", "V")},
        {"copyContent", d("S", "Z")},
        {"skipQQChat", d("S", "Z")},
        {"joinQQGroup", d("S", "Z")},
    };
    auto sdk = InstallDesktopPlatform({});
    // EXPECT rather than ASSERT, so one run lists every method that is absent or has another
    // signature.
    for (const auto& [name, descriptor] : table) {
        EXPECT_TRUE(sdk->HasMethod(name, descriptor)) << name << descriptor;
    }
}

TEST_F(DesktopSdkFixture, ReachedThroughThePlayerClassAndAnswersFromSettingsFile) {
    const fs::path config = TempFile("sdk.json");
    // Big is above the int maximum of 2147483647, so it can be read as a long but not as an int.
    // The channel and the three ad answers all differ from the defaults, so a right answer can
    // only come from this file.
    Write(config, R"({"remote": {"FstVideo": 4, "Name": "x", "Big": 5000000000, "Rate": 0.5},
                      "channel": "oppo", "includeAD": false, "showState": false,
                      "hasAwardVideoAD": 5})");
    DesktopSdkOptions options;
    ASSERT_TRUE(options.LoadFile(config));
    auto sdk = InstallDesktopPlatform(options);

    JavaObject activity = Activity();
    // Same object, not just an equal one: the calls below go to the SDK configured above.
    ASSERT_EQ(activity.Handle(), sdk);
    activity.Call("Initialize");
    EXPECT_EQ(activity.Call<int32_t>("GetConfigInt", "FstVideo"), 4);
    EXPECT_EQ(activity.Call<int32_t>("GetConfigInt", "IntervalNum"), 0);  // unset: game default
    EXPECT_EQ(activity.Call<int32_t>("GetConfigInt", "Big"), 0);          // does not fit an int
    EXPECT_EQ(activity.Call<int64_t>("GetConfigLong", "Big"), 5000000000);
    EXPECT_EQ(activity.Call<std::string>("GetConfigString", "Name"), "x");
    EXPECT_DOUBLE_EQ(activity.Call<double>("GetConfigDouble", "Rate"), 0.5);
    EXPECT_EQ(activity.Call<std::string>("GetChannelName"), "oppo");
    EXPECT_FALSE(activity.Call<bool>("includeAD"));
    EXPECT_FALSE(activity.Call<bool>("showState", "incentive_ad_2"));
    EXPECT_EQ(activity.Call<int32_t>("hasAwardVideoAD", "LuckyBox"), 5);
}

TEST_F(DesktopSdkFixture, DefaultsWithoutSettingsAndBadFilesChangeNothing) {
    // One options object goes through all the failing loads, so anything a rejected file left
    // behind would show in the checks after it.
    DesktopSdkOptions options;
    EXPECT_TRUE(options.includeAD);
    EXPECT_TRUE(options.showState);
    EXPECT_EQ(options.hasAwardVideoAD, 3);
    EXPECT_EQ(options.channel, "");

    LogCapture log;
    const fs::path bad = TempFile("bad.json");
    // The channel is valid and only includeAD has the wrong type, which shows that a single bad
    // entry rejects the whole file.
    Write(bad, R"({"includeAD": "yes", "channel": "oppo"})");
    EXPECT_FALSE(options.LoadFile(bad));
    EXPECT_TRUE(options.includeAD);
    EXPECT_EQ(options.channel, "");  // nothing of a rejected file is applied
    EXPECT_TRUE(log.Contains(LogLevel::Error, bad.string()));

    Write(bad, "{ not json");
    EXPECT_FALSE(options.LoadFile(bad));
    EXPECT_EQ(log.Count(LogLevel::Error, "SDK settings " + bad.string() + ": not a JSON object"),
              1);
    EXPECT_FALSE(options.LoadFile(TempFile("missing.json")));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SDK settings file not found: "));
}

TEST_F(DesktopSdkFixture, FlagsWinOverEnvironment) {
    const fs::path envConfig = TempFile("env.json");
    const fs::path flagConfig = TempFile("flag.json");
    Write(envConfig, R"({"channel": "env"})");
    Write(flagConfig, R"({"channel": "flag"})");
    ::setenv("WASH_SDK_CONFIG", envConfig.c_str(), 1);
    ::setenv("WASH_SDK_TRACE", "/tmp/env-trace", 1);
    // Checked first without flags, so the later result shows the flag overriding a setting that
    // works.
    EXPECT_EQ(DesktopSdkOptions::FromEnvironment().channel, "env");
    const std::string flag = flagConfig.string();
    // The array has no closing null, so the count passed below must match its seven entries. The
    // unrelated --frames pair shows that the SDK's parsing passes over flags it doesn't own.
    const char* argv[] = {"game",       "--frames",    "3", "--sdk-config",
                          flag.c_str(), "--sdk-trace", "t"};
    DesktopSdkOptions o = DesktopSdkOptions::FromCommandLine(7, argv);
    EXPECT_EQ(o.channel, "flag");
    EXPECT_EQ(o.tracePath, fs::path("t"));
    ::unsetenv("WASH_SDK_CONFIG");
    ::unsetenv("WASH_SDK_TRACE");
    // With the variables removed the default is back, so the environment is read on each call and
    // not remembered.
    EXPECT_EQ(DesktopSdkOptions::FromEnvironment().channel, "");
}

// The game's start-up paces ads as a released build: the first interstitial after the third win,
// then every second one. A settings file's "remote" replaces that set as a whole.
TEST_F(DesktopSdkFixture, StartUpAnswersTheShippedPacingUnlessAFileBringsItsOwn) {
    ::unsetenv("WASH_SDK_CONFIG");
    const char* bare[] = {"game"};
    DesktopSdkOptions shipped = DesktopSdkOptions::FromCommandLine(1, bare);
    // The fallback of 0 differs from the expected values, so a missing key can't pass for a set
    // one.
    EXPECT_EQ(shipped.remote.value("FstVideo", 0), 3);
    EXPECT_EQ(shipped.remote.value("IntervalNum", 0), 2);
    EXPECT_TRUE(DesktopSdkOptions{}.remote.empty());  // built by hand: answers nothing

    const fs::path config = TempFile("own.json");
    Write(config, R"({"remote": {"IntervalNum": 5}})");
    const std::string file = config.string();
    const char* withFile[] = {"game", "--sdk-config", file.c_str()};
    DesktopSdkOptions own = DesktopSdkOptions::FromCommandLine(3, withFile);
    EXPECT_EQ(own.remote.value("IntervalNum", 0), 5);
    // Had the file been merged into the shipped set, FstVideo would still be there with 3.
    EXPECT_FALSE(own.remote.contains("FstVideo"));
}

TEST_F(DesktopSdkFixture, TraceHasOneJsonLinePerCallWithTypedArgs) {
    DesktopSdkOptions options;
    options.tracePath = TempFile("trace.jsonl");
    LogCapture log;
    auto sdk = InstallDesktopPlatform(options);
    JavaObject activity = Activity();
    // Called before Initialize on purpose, to provoke the first warning; the second Initialize
    // below provokes the other.
    activity.Call("CustomEvent", "early");
    activity.Call("Initialize");
    activity.Call("startLevelVorn", "s", int32_t{12});
    // 1 << 40 needs more than 32 bits, so a long cut down to an int on its way into the trace
    // would be noticed.
    activity.Call("sendGamingInfo", int32_t{1}, int64_t{1} << 40);
    activity.Call("Initialize");

    // The SDK is still alive here, so the lines have to reach the file as the calls are made, not
    // when the SDK is destroyed.
    auto lines = ReadLines(options.tracePath);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["method"], "CustomEvent");
    EXPECT_EQ(lines[2]["args"], nlohmann::json::parse(R"(["s", 12])"));
    EXPECT_EQ(lines[3]["args"][1], int64_t{1} << 40);
    // seq counts from 1, so the fifth call, at index 4, carries 5.
    EXPECT_EQ(lines[4]["seq"], 5);
    EXPECT_EQ(sdk->InitializeCount(), 2);
    // The stand-in points out protocol slips the phone's SDK would not forgive.
    EXPECT_EQ(log.Count(LogLevel::Warning, "SDK call before Initialize: CustomEvent"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "SDK Initialize called again"), 1);
}

TEST_F(DesktopSdkFixture, CallbacksGoToRozezaSdkAndExitUsesTheHostHandler) {
    auto sdk = InstallDesktopPlatform({});
    MessageMethodTable receiver;
    std::vector<std::string> got;
    // The failed-video callback is registered too, so one sent by mistake would show up in the
    // exact comparison below.
    for (const char* m : {"GotoMarketCallBack", "ShareCallBack", "ShowAwardVideoFailedCallBack"}) {
        receiver.Add(m,
                     [&got, m](const std::string& a) { got.push_back(std::string(m) + "|" + a); });
    }
    // The receiver is a local registered by address, so it is unregistered at the end, before it
    // goes out of scope.
    SceneMessages::Instance().Register("RozezaSdk", &receiver);
    bool exited = false;
    sdk->SetExitHandler([&] { exited = true; });

    JavaObject activity = Activity();
    activity.Call("Initialize");
    activity.Call("gotoMarket");
    activity.Call("share", "app");
    // Callbacks are only queued during the call; nothing runs until delivery, which then keeps the
    // order of the calls.
    EXPECT_TRUE(got.empty());
    DeliverPendingMessages();
    EXPECT_EQ(got, (std::vector<std::string>{"GotoMarketCallBack|", "ShareCallBack|"}));

    // The exit asks first; only Yes ends the game. The line under the question comes from the
    // game each time it opens, and says the progress is kept when the game gives none.
    std::string note;
    // The note is captured by reference, so the text assigned further down is what the second
    // question shows.
    sdk->SetExitNote([&note] { return note; });
    activity.Call("exit");
    ASSERT_EQ(sdk->Overlays().FullScreen().size(), 1u);
    EXPECT_EQ(sdk->Overlays().FullScreen().back().note, AdOverlays::kDefaultExitNote);
    const NormRect no = AdOverlays::ExitNoButton();
    // Presses use the same 0..1 units as the button's rectangle, so x + w / 2 and y + h / 2 hit
    // its centre. True means the overlay took the press.
    EXPECT_TRUE(sdk->Overlays().Press(no.x + no.w / 2, no.y + no.h / 2));
    EXPECT_TRUE(sdk->Overlays().FullScreen().empty());
    note = "The level will restart.";
    activity.Call("exit");
    // Opening the question again must not end the game; the handler runs only after the press on
    // Yes.
    EXPECT_FALSE(exited);
    ASSERT_EQ(sdk->Overlays().FullScreen().size(), 1u);
    EXPECT_EQ(sdk->Overlays().FullScreen().back().kind, OverlayKind::ExitConfirm);
    EXPECT_EQ(sdk->Overlays().FullScreen().back().note, "The level will restart.");
    const NormRect yes = AdOverlays::ExitYesButton();
    EXPECT_TRUE(sdk->Overlays().Press(yes.x + yes.w / 2, yes.y + yes.h / 2));
    EXPECT_TRUE(exited);
    EXPECT_TRUE(sdk->ExitRequested());
    SceneMessages::Instance().Unregister("RozezaSdk", &receiver);
}
