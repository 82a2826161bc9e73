#pragma once
// The desktop stand-in for the platform SDK: the host activity object whose instance methods the
// game calls by name. It offers every SDK method with its Java parameter list and result type,
// answers from a settings file (remote integers, channel name, ad switches), shows ads as
// overlays (AdOverlays) and reports back through scene messages to "RozezaSdk", as the SDK on a
// phone does.
//
// Settings file (JSON; every entry optional):
//     { "remote": { "FstVideo": 3, "IntervalNum": 2, "SomeText": "x" },
//       "channel": "oppo", "includeAD": true, "showState": true, "hasAwardVideoAD": 3,
//       "videoSeconds": 5, "sdkVersion": "desktop" }
// Missing remote keys answer 0 / "" / false, so the game's defaults apply. A file's "remote"
// replaces the whole set, the shipped values below included.
//
// With tracing on, every call is appended to the trace file as one JSON line:
//     {"seq":1,"time":0.0,"method":"GetConfigInt","args":["FstAwardPop"]}
// ("time" is game time in seconds). The file is flushed after every line.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "java/desktop/AdOverlays.h"
#include "java/desktop/StandIn.h"

namespace Engine::Java::Desktop {

struct DesktopSdkOptions {
    nlohmann::json remote = nlohmann::json::object();  // key -> number, text or bool

    // The remote values a studio ships: the first interstitial after the third normal win, then
    // one after every second win, so a new player meets no ad in the first minutes. The game's
    // own defaults (an interstitial after every win) stay for an SDK that answers nothing; a
    // default-built options object (tests) answers nothing too.
    static nlohmann::json ShippedRemote() { return {{"FstVideo", 3}, {"IntervalNum", 2}}; }
    std::string channel;
    bool includeAD = true;
    bool showState = true;
    int32_t hasAwardVideoAD = 3;  // READY_AD
    float videoSeconds = 5.0f;
    std::string sdkVersion = "desktop";
    std::filesystem::path tracePath;  // empty: no trace file
    bool recordCalls = false;         // keep calls in memory (tests)

    // Applies the settings file; a missing or malformed file logs an error naming it and leaves
    // the options as they were. Returns whether the file was applied.
    bool LoadFile(const std::filesystem::path& file);
    // "--sdk-config FILE" / WASH_SDK_CONFIG and "--sdk-trace FILE" / WASH_SDK_TRACE; a flag wins
    // over the environment. Unrelated arguments are ignored.
    // Starts from ShippedRemote(), so the game on a desktop paces its ads as a released build does.
    static DesktopSdkOptions FromCommandLine(int argc, const char* const* argv);
    static DesktopSdkOptions FromEnvironment() { return FromCommandLine(0, nullptr); }
};

struct SdkCall {
    std::string method;
    nlohmann::json args;  // array, in Java parameter order
};

class DesktopSdk : public StandInObject {
public:
    static constexpr const char* kClassName = "org.washgame.host.DesktopSdkActivity";
    // The scene object the SDK addresses its callbacks to.
    static constexpr const char* kCallbackObject = "RozezaSdk";

    explicit DesktopSdk(DesktopSdkOptions options);

    const DesktopSdkOptions& Options() const { return _options; }
    // Answers follow changes at once (tests and tools adjust a running SDK).
    DesktopSdkOptions& Options() { return _options; }
    AdOverlays& Overlays() { return _overlays; }
    // Advances the ad countdowns by the real delta; AdOverlayHost calls it once per frame.
    void Update(float realDelta) { _overlays.Update(realDelta); }

    // "exit" was called and the player answered Yes to the exit question it shows (AdOverlays).
    // The handler (set by the app host) ends the game the clean way, which saves the settings
    // store; without one only the flag is set.
    bool ExitRequested() const { return _exitRequested; }
    void SetExitHandler(std::function<void()> handler) { _exitHandler = std::move(handler); }
    // The line under the exit question, asked for each time it opens (the game knows whether
    // quitting now throws a level away); unset or empty: AdOverlays::kDefaultExitNote.
    void SetExitNote(std::function<std::string()> note) { _exitNote = std::move(note); }

    int InitializeCount() const { return _initializeCount; }
    // Only filled with recordCalls.
    const std::vector<SdkCall>& Calls() const { return _calls; }
    void ClearCalls() { _calls.clear(); }

private:
    void Trace(const char* method, nlohmann::json args);
    void Callback(const std::string& method, const std::string& arg);
    template <typename R, typename... A, typename F>
    void Traced(const char* name, F answer);
    void RegisterMethods();

    DesktopSdkOptions _options;
    AdOverlays _overlays;
    std::ofstream _trace;
    uint64_t _seq = 0;
    int _initializeCount = 0;
    bool _exitRequested = false;
    std::function<void()> _exitHandler;
    std::function<std::string()> _exitNote;
    std::vector<SdkCall> _calls;
};

// Makes `sdk` the activity held by the host player class (registering that class), replacing
// any earlier one. Returns it.
std::shared_ptr<DesktopSdk> InstallDesktopSdk(DesktopSdkOptions options);
// The installed SDK, or null.
std::shared_ptr<DesktopSdk> InstalledDesktopSdk();

}  // namespace Engine::Java::Desktop
