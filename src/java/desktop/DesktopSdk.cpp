/*
 * Answers the game's SDK calls by name on the desktop. Options are gathered first, from
 * environment, flags and settings file; installing then puts the SDK in one process-wide slot and
 * registers a player class whose activity field reads that slot. A call reaches a method
 * registered through Traced, which records its arguments and then runs the answer. Answers read
 * the options at call time, drive the ad overlays or send a scene message back. A call made before
 * Initialize is still answered, with a warning.
 */
#include "java/desktop/DesktopSdk.h"

#include <chrono>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "engine/log/Log.h"
#include "engine/time/GameClock.h"
#include "java/HostPlayer.h"
#include "java/SceneMessages.h"

namespace Engine::Java::Desktop {
namespace {

using nlohmann::json;

const char* EnvOrNull(const char* name) {
    const char* v = std::getenv(name);
    return (v && *v) ? v : nullptr;
}

// A number that fits the type, else 0: a remote value the game cannot read counts as unset.
template <typename T>
T RemoteInteger(const json& remote, const std::string& key) {
    auto it = remote.find(key);
    // Floating-point values are refused even when whole: 3 is read as 3, but 3.0, "3" and true
    // give 0.
    if (it == remote.end() || !it->is_number_integer()) return 0;
    const auto v = it->get<int64_t>();
    // Tested in 64 bits, before the cast can cut anything off: 3000000000 gives 0 for GetConfigInt
    // but comes through whole for GetConfigLong.
    if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) return 0;
    return static_cast<T>(v);
}

// Unlike RemoteInteger this takes integers as well, so a remote 3 reads as 3.0; text and booleans
// give 0.
template <typename T>
T RemoteReal(const json& remote, const std::string& key) {
    auto it = remote.find(key);
    if (it == remote.end() || !it->is_number()) return 0;
    return it->get<T>();
}

// An absent key is a success that leaves `out` at its earlier value; false is returned only for a
// value of the wrong type.
bool ReadBool(const json& doc, const char* key, bool& out, const std::string& file) {
    auto it = doc.find(key);
    if (it == doc.end()) return true;
    if (!it->is_boolean()) {
        Log::Error("SDK settings " + file + ": \"" + key + "\" must be true or false");
        return false;
    }
    out = it->get<bool>();
    return true;
}

}  // namespace

bool DesktopSdkOptions::LoadFile(const std::filesystem::path& file) {
    const std::string name = file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("SDK settings file not found: " + name);
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    json doc = json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("SDK settings " + name + ": not a JSON object");
        return false;
    }
    // Validate everything into a copy so a bad file changes nothing.
    DesktopSdkOptions next = *this;
    bool ok = true;
    if (auto it = doc.find("remote"); it != doc.end()) {
        if (it->is_object()) {
            next.remote = *it;
        } else {
            Log::Error("SDK settings " + name + ": \"remote\" must be an object");
            ok = false;
        }
    }
    if (auto it = doc.find("channel"); it != doc.end()) {
        if (it->is_string()) {
            next.channel = it->get<std::string>();
        } else {
            Log::Error("SDK settings " + name + ": \"channel\" must be a text");
            ok = false;
        }
    }
    if (auto it = doc.find("sdkVersion"); it != doc.end() && it->is_string()) {
        next.sdkVersion = it->get<std::string>();
    }
    // ReadBool stands left of && so that it runs even when ok is already false; one load then logs
    // every switch of the wrong type.
    ok = ReadBool(doc, "includeAD", next.includeAD, name) && ok;
    ok = ReadBool(doc, "showState", next.showState, name) && ok;
    if (auto it = doc.find("hasAwardVideoAD"); it != doc.end()) {
        if (it->is_number_integer()) {
            next.hasAwardVideoAD = it->get<int32_t>();
        } else {
            Log::Error("SDK settings " + name + ": \"hasAwardVideoAD\" must be an integer");
            ok = false;
        }
    }
    if (auto it = doc.find("videoSeconds"); it != doc.end()) {
        // The type test must come first, because get<double>() throws on a value that is not a
        // number.
        if (it->is_number() && it->get<double>() >= 0.0) {
            next.videoSeconds = it->get<float>();
        } else {
            Log::Error("SDK settings " + name + ": \"videoSeconds\" must be a number >= 0");
            ok = false;
        }
    }
    if (!ok) return false;
    *this = std::move(next);
    return true;
}

// Flags overwrite the environment values, and a repeated flag leaves its last value. The shipped
// remote values go in before the settings file, so they stay in force when that file has no
// "remote" or fails to load.
DesktopSdkOptions DesktopSdkOptions::FromCommandLine(int argc, const char* const* argv) {
    const char* config = EnvOrNull("WASH_SDK_CONFIG");
    const char* trace = EnvOrNull("WASH_SDK_TRACE");
    // The bound i + 1 < argc guarantees a value after the flag: a flag in last place is ignored,
    // and argc 0 never touches the null argv of FromEnvironment.
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--sdk-config")
            config = argv[++i];
        else if (arg == "--sdk-trace")
            trace = argv[++i];
    }
    DesktopSdkOptions options;
    options.remote = DesktopSdkOptions::ShippedRemote();
    if (config) options.LoadFile(config);
    if (trace) options.tracePath = trace;
    return options;
}

// _options is declared before _overlays and so is filled first; the overlays must read
// _options.videoSeconds, since the parameter has been moved from by then.
DesktopSdk::DesktopSdk(DesktopSdkOptions options)
    : StandInObject(kClassName),
      _options(std::move(options)),
      _overlays([this](const std::string& m, const std::string& a) { Callback(m, a); },
                _options.videoSeconds) {
    if (!_options.tracePath.empty()) {
        // Appending keeps the lines of earlier runs. _seq starts anew with each DesktopSdk, so a
        // number can occur several times in one file.
        _trace.open(_options.tracePath, std::ios::app);
        if (!_trace) Log::Error("SDK trace file cannot be opened: " + _options.tracePath.string());
    }
    RegisterMethods();
}

// Runs before the method's answer, so _initializeCount still holds the number of earlier
// Initialize calls: 0 at the first, which passes quietly, 1 at the second, which warns.
void DesktopSdk::Trace(const char* method, json args) {
    const std::string_view name = method;
    if (name == "Initialize") {
        if (_initializeCount > 0) Log::Warning("SDK Initialize called again");
    } else if (_initializeCount == 0) {
        Log::Warning("SDK call before Initialize: " + std::string(name));
    }
    ++_seq;
    if (_trace) {
        // args is copied here because it may be moved into _calls below.
        json line = {{"seq", _seq}, {"time", GameClock::Time()}, {"method", name}, {"args", args}};
        _trace << line.dump() << '\n';
        _trace.flush();
    }
    if (_options.recordCalls) _calls.push_back({std::string(name), std::move(args)});
}

void DesktopSdk::Callback(const std::string& method, const std::string& arg) {
    SendMessageToScene(kCallbackObject, method, arg);
}

// R and A... are spelled out by the caller because they fix the Java signature; only F is deduced.
// The fold pushes arguments left to right, so the JSON array follows the parameter order. Tracing
// comes before the answer, so a call is on record before any callback it causes. Only the pointer
// `name` is kept, so it must outlive the object, as string literals do.
template <typename R, typename... A, typename F>
void DesktopSdk::Traced(const char* name, F answer) {
    Method<R, A...>(name, [this, name, answer = std::move(answer)](A... a) -> R {
        json args = json::array();
        (args.push_back(json(a)), ...);
        Trace(name, std::move(args));
        return answer(a...);
    });
}

void DesktopSdk::RegisterMethods() {
    using S = std::string;
    auto none = [](auto&&...) {};
    auto no = [](auto&&...) { return false; };

    Traced<void>("Initialize", [this] { ++_initializeCount; });

    // Analytics: recorded in the trace, nothing else.
    Traced<void, S>("CustomEvent", none);
    Traced<void, S, S, S>("CustomEventMap", none);
    Traced<void, S, S>("CustomEventMapString", none);
    Traced<void, S, S, S>("AdjustCustomEvent", none);
    Traced<void, S, S>("AdjustCustomEventMap", none);
    Traced<void, S, S, S, S, S, S, S>("CustomEventObject", none);
    Traced<void, S>("RewardBtnShow", none);
    Traced<void, S>("RewardBtnClick", none);
    Traced<void, S>("startLevel", none);
    Traced<void, S>("failLevel", none);
    Traced<void, S>("finishLevel", none);
    Traced<void, S, int32_t>("startLevelVorn", none);
    Traced<void, S, int32_t, int32_t>("failLevelVorn", none);
    Traced<void, S, int32_t, int32_t>("finishLevelVorn", none);
    Traced<void, S, int32_t>("onUnlockStage", none);
    Traced<void, int32_t, int32_t>("savePlayerInfo", none);
    Traced<void, int32_t, int64_t>("sendGamingInfo", none);

    // Ads.
    Traced<bool>("includeAD", [this] { return _options.includeAD; });
    Traced<bool, S>("showState", [this](const S&) { return _options.showState; });
    Traced<int32_t, S>("hasAwardVideoAD", [this](const S&) { return _options.hasAwardVideoAD; });
    Traced<bool, S>("openAwardVideoAD", [this](const S& eventType) {
        // Read at each call, so a change through Options() counts at once. With includeAD true,
        // code 3 or 5 goes to the overlay; code 3 with includeAD false sends the failure message
        // and returns false.
        const int32_t code = _options.hasAwardVideoAD;
        if (!_options.includeAD || (code != 3 && code != 5)) {
            // No video to play: the SDK reports the video as not watched.
            Callback("ShowAwardVideoFailedCallBack", eventType);
            return false;
        }
        return _overlays.ShowRewardedVideo(eventType);
    });
    Traced<void, S>("showInterstitialVideoAd", [this](const S& eventType) {
        if (_options.includeAD) _overlays.ShowInterstitial("INTERSTITIAL_VIDEO", eventType);
    });
    Traced<void, S>("openInterstitialAD", [this](const S& eventType) {
        if (_options.includeAD) _overlays.ShowInterstitial("INTERSTITIAL", eventType);
    });
    Traced<void>("openBannerADBottom", [this] {
        if (_options.includeAD) _overlays.ShowBanner(true);
    });
    Traced<void>("openBannerADTop", [this] {
        if (_options.includeAD) _overlays.ShowBanner(false);
    });
    // Does not ask for includeAD, so a banner opened earlier can still be taken down after ads
    // were switched off.
    Traced<void>("closeBannerAD", [this] { _overlays.HideBanner(); });
    Traced<bool, S>("hasNative", no);
    Traced<void, S, int32_t, int32_t, int32_t, int32_t>("showNativeAd", none);
    Traced<void>("hideNativeAd", none);
    Traced<void>("closeNativeAd", none);
    Traced<void, int32_t, int32_t>("setNativeAdSize", none);
    Traced<bool>("showADTip", no);

    // Remote configuration.
    Traced<int32_t, S>("GetConfigInt", [this](const S& key) {
        return RemoteInteger<int32_t>(_options.remote, key);
    });
    Traced<int64_t, S>("GetConfigLong", [this](const S& key) {
        return RemoteInteger<int64_t>(_options.remote, key);
    });
    Traced<float, S>("GetConfigFloat",
                     [this](const S& key) { return RemoteReal<float>(_options.remote, key); });
    Traced<double, S>("GetConfigDouble",
                      [this](const S& key) { return RemoteReal<double>(_options.remote, key); });
    Traced<S, S>("GetConfigString", [this](const S& key) -> S {
        auto it = _options.remote.find(key);
        return (it != _options.remote.end() && it->is_string()) ? it->get<S>() : S();
    });
    // A number counts as true unless it is zero: 2 gives true, 0 gives false. Missing keys and
    // text give false, the text "true" included.
    Traced<bool, S>("GetConfigBoolean", [this](const S& key) {
        auto it = _options.remote.find(key);
        if (it == _options.remote.end()) return false;
        if (it->is_boolean()) return it->get<bool>();
        return it->is_number() && it->get<double>() != 0.0;
    });

    // Channel.
    Traced<S>("GetChannelName", [this] { return _options.channel; });
    Traced<void>("LeisureGameSubject", [] { Log::Info("SDK: more games page opened"); });

    // App.
    // As on phones, the SDK asks first; the game ends only when the player says yes.
    Traced<void>("exit", [this] {
        _overlays.ShowExitConfirm(
            [this] {
                // The flag is set first, so the handler already sees ExitRequested() as true. The
                // handler is looked up only now, so one set while the question was open is still
                // used.
                _exitRequested = true;
                if (_exitHandler) _exitHandler();
            },
            _exitNote ? _exitNote() : std::string());
    });
    Traced<S>("GetSDKVersion", [this] { return _options.sdkVersion; });
    Traced<void>("showPrivacyPolicy", none);
    // The store page "returns" at once.
    Traced<void>("gotoMarket", [this] { Callback("GotoMarketCallBack", ""); });
    Traced<void>("gameForum", none);
    Traced<void, S>("share", [this](const S&) { Callback("ShareCallBack", ""); });
    Traced<bool>("showLogin", no);
    Traced<bool>("showMarket", no);
    Traced<int64_t>("getStandardTime", [] {
        using namespace std::chrono;
        // Wall-clock milliseconds since 1970, unlike the game time written to the trace.
        return static_cast<int64_t>(
            duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
    });

    // Phone.
    Traced<void, S>("callPhone", none);
    Traced<bool, S>("copyContent", [](const S&) { return true; });
    Traced<bool, S>("skipQQChat", no);
    Traced<bool, S>("joinQQGroup", no);
}

namespace {
// The slot shares ownership, so the SDK stays alive without other holders until a later install
// replaces it.
std::shared_ptr<DesktopSdk>& InstalledSlot() {
    static std::shared_ptr<DesktopSdk> sdk;
    return sdk;
}
}  // namespace

std::shared_ptr<DesktopSdk> InstallDesktopSdk(DesktopSdkOptions options) {
    auto sdk = std::make_shared<DesktopSdk>(std::move(options));
    InstalledSlot() = sdk;
    auto player = std::make_shared<StandInClass>(kPlayerClassName);
    // The getter reads the slot at every access instead of capturing sdk, so a player class
    // registered earlier also hands out the newest SDK.
    player->StaticField<JavaObject>(kPlayerActivityField,
                                    [] { return JavaObject(InstalledSlot()); });
    ClassRegistry::Instance().Register(std::move(player));
    return sdk;
}

std::shared_ptr<DesktopSdk> InstalledDesktopSdk() {
    return InstalledSlot();
}

}  // namespace Engine::Java::Desktop
