// The desktop SDK's ad overlays on screen: a small UI (a title, a button that counts its clicks, a
// line with the last SDK callback) under the banner, the interstitial and the rewarded video,
// each opened through the Java bridge on the host activity at a chosen frame, as the game's SDK
// bridge does. Scripted clicks close them; the callbacks the SDK sends to "RozezaSdk" are shown,
// logged and, with --sdk-trace, written to the trace file after the calls that led to them:
//     {"arg":"BANNER,bottom","callback":"ADClose","time":1.2}

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "LocalizationTool/AppLanguage.h"
#include "LocalizationTool/LocalizeManager.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedClick.h"
#include "engine/log/Log.h"
#include "engine/platform/AppHost.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/time/GameClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIHost.h"
#include "engine/ui/UIResources.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISystem.h"
#include "java/HostPlayer.h"
#include "java/JavaClass.h"
#include "java/SceneMessages.h"
#include "java/desktop/AdOverlayHost.h"
#include "java/desktop/DesktopPlatform.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

template <class T>
bool ParseNumber(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

struct DemoArgs {
    uint64_t banner = 2, interstitial = 40, video = 80;
    std::optional<float> videoSeconds;
    int fps = 0;  // frame-rate cap for runs driven by a real mouse (Xvfb has no vsync); 0: none
    std::vector<ScriptedClick> clicks;
};

bool ParseDemoArgs(const std::vector<std::string>& rest, DemoArgs& out) {
    // Every option takes one value: step over both.
    for (size_t i = 0; i < rest.size(); i += 2) {
        const std::string& a = rest[i];
        const bool hasValue = i + 1 < rest.size();
        const std::string value = hasValue ? rest[i + 1] : std::string();
        bool ok = hasValue;
        if (a == "--banner") {
            ok = ok && ParseNumber(value, out.banner);
        } else if (a == "--interstitial") {
            ok = ok && ParseNumber(value, out.interstitial);
        } else if (a == "--video") {
            ok = ok && ParseNumber(value, out.video);
        } else if (a == "--video-seconds") {
            float s = 0;
            ok = ok && ParseNumber(value, s) && s >= 0;
            if (ok) out.videoSeconds = s;
        } else if (a == "--fps") {
            ok = ok && ParseNumber(value, out.fps) && out.fps >= 0;
        } else if (a == "--click") {
            const std::optional<ScriptedClick> c = ok ? ParseScriptedClick(value) : std::nullopt;
            ok = c.has_value();
            if (ok) out.clicks.push_back(*c);
        } else if (a == "--sdk-trace" || a == "--sdk-config") {
            // Read by the SDK's own option parser.
        } else {
            ok = false;
        }
        if (!ok) {
            Log::Error("sdk-overlay-demo: bad argument " + a + (hasValue ? " " + value : "") +
                       " (expected --banner F, --interstitial F, --video F, --video-seconds S, "
                       "--fps N, --click X,Y@FRAME, --sdk-trace FILE, --sdk-config FILE)");
            return false;
        }
    }
    return true;
}

RectTransform* Place(GameObject* go, Vec2 anchor, Vec2 pos, Vec2 size) {
    RectTransform* rt = EnsureRectTransform(go);
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

Text* AddText(Transform* parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size, int fontSize,
              Color color, const char* font = "Fonts/DejaVuSans-Bold") {
    GameObject* go = GameObject::Create(name, parent);
    Place(go, anchor, pos, size);
    auto* t = go->AddComponent<Text>();
    t->SetFont(UIResources::Instance().LoadFont(font));
    t->SetFontSize(fontSize);
    t->SetAlignment(TextAnchor::MiddleCenter);
    t->SetColor(color);
    t->SetRaycastTarget(false);
    return t;
}

// Appends the SDK's callbacks to its trace file, in the same JSON-lines form as its calls.
class CallbackTrace {
public:
    explicit CallbackTrace(const std::filesystem::path& path) {
        if (!path.empty()) _out.open(path, std::ios::app);
    }
    void Write(const std::string& method, const std::string& arg) {
        if (!_out) return;
        // No "seq": that numbers the SDK's calls; the file's order is the order of events.
        nlohmann::json line = {{"time", GameClock::Time()}, {"callback", method}, {"arg", arg}};
        _out << line.dump() << '\n';
        _out.flush();
    }

private:
    std::ofstream _out;
};

}  // namespace

int main(int argc, char** argv) {
    AppOptions options;
    options.title = "SDK Overlay Demo";
    ParsedArgs parsed = ParseAppArgs(argc, argv, options);
    if (!parsed.ok) return 2;
    DemoArgs args;
    if (!ParseDemoArgs(parsed.rest, args)) return 2;

    Java::Desktop::DesktopSdkOptions sdkOptions =
        Java::Desktop::DesktopSdkOptions::FromCommandLine(argc, argv);
    if (args.videoSeconds) sdkOptions.videoSeconds = *args.videoSeconds;
    auto sdk = Java::Desktop::InstallDesktopPlatform(sdkOptions);
    CallbackTrace trace(sdkOptions.tracePath);

    AppHost host;
    if (!host.Open(options)) return 1;
    // The overlays' words come from the game's text table, in the locale's language.
    LocalizationTool::ApplyAppLanguage("");
    LocalizationTool::LocalizeManager::Instance().Initialize();
    Scene scene("SdkOverlayDemo");
    Scene::SetActive(&scene);

    GameObject* mainCam = GameObject::Create("Main Camera", nullptr, &scene);
    auto* camera = mainCam->AddComponent<Camera>();
    camera->depth = -1;
    camera->clearFlags = CameraClearFlags::Gradient;
    camera->cullingMask = Layers::Everything & ~Layers::MaskOf(Layers::UI);

    // The game's side: a title, a button and the last callback, on the bottom canvas.
    GameObject* uiRoot = CreateUIRoot(scene);
    Transform* canvas = uiRoot->transform()->Find("BottomCanvas");
    AddText(canvas, "Title", {0.5f, 1}, {0, -220}, {1000, 120}, 72, Color::FromRGBA8(44, 62, 80));
    AddText(canvas, "Hint", {0.5f, 1}, {0, -320}, {1000, 80}, 40, Color::FromRGBA8(93, 109, 126),
            "Fonts/DejaVuSans")
        ->SetText("ads above every canvas");
    scene.Find("/UIRoot/BottomCanvas/Title")->GetComponent<Text>()->SetText("SDK overlay demo");
    GameObject* buttonGo = GameObject::Create("GameButton", canvas);
    Place(buttonGo, {0.5f, 0.5f}, {0, 80}, {760, 220});
    auto* buttonImage = buttonGo->AddComponent<Image>();
    buttonImage->SetSprite(UIResources::Instance().LoadSprite("Image/UI/Button_Blue"));
    buttonImage->SetType(ImageType::Sliced);
    auto* button = buttonGo->AddComponent<Button>();
    Text* buttonLabel = AddText(buttonGo->transform(), "Label", {0.5f, 0.5f}, {0, 6}, {740, 200},
                                60, Color::White());
    Text* status = AddText(canvas, "Status", {0.5f, 0.5f}, {0, -160}, {1040, 90}, 40,
                           Color::FromRGBA8(44, 62, 80), "Fonts/DejaVuSans");
    int clicks = 0;
    auto showClicks = [&] { buttonLabel->SetText("Game button: " + std::to_string(clicks)); };
    showClicks();
    status->SetText("no SDK callback yet");
    button->onClick.AddListener([&] {
        ++clicks;
        showClicks();
        Log::Info("sdk-overlay-demo: game button clicked (" + std::to_string(clicks) + ")");
    });

    UISystem ui(scene);
    UIHost uiHost(host, ui);
    uiHost.SetUICamera(uiRoot->transform()->Find("UICamera")->gameObject()->GetComponent<Camera>());
    // After the UI host, so the ads draw above the canvases even when no UI camera is set.
    Java::Desktop::AdOverlayHost adHost(host);

    // The receiver the SDK addresses its callbacks to.
    Java::MessageMethodTable receiver;
    for (const char* method : {"ShowAwardVideoCallBack", "ShowAwardVideoFailedCallBack", "ADClose",
                               "GotoMarketCallBack", "ShareCallBack"}) {
        receiver.Add(method, [&, name = std::string(method)](const std::string& arg) {
            Log::Info("sdk-overlay-demo: callback " + name + "(" + arg + ")");
            status->SetText(name + "(" + arg + ")");
            trace.Write(name, arg);
        });
    }
    Java::SceneMessages::Instance().Register(Java::Desktop::DesktopSdk::kCallbackObject, &receiver);

    // The bridge side: the activity from the host player class, initialised once.
    Java::JavaObject activity;
    auto sdkCall = [&](auto&& call) {
        if (activity.IsNull()) {
            Java::JavaClass player(Java::kPlayerClassName);
            activity = player.GetStatic<Java::JavaObject>(Java::kPlayerActivityField);
            activity.Call("Initialize");
        }
        call(activity);
    };
    host.AddFrameHook(FramePhase::FrameStart, [&] {
        Java::DeliverPendingMessages();
        const uint64_t frame = GameClock::FrameCount();
        if (frame == args.banner)
            sdkCall([](Java::JavaObject& a) { a.Call("openBannerADBottom"); });
        if (frame == args.interstitial)
            sdkCall([](Java::JavaObject& a) {
                a.Call("showInterstitialVideoAd", std::string("NextLevelVideo"));
            });
        if (frame == args.video)
            sdkCall([](Java::JavaObject& a) {
                const int32_t state = a.Call<int32_t>("hasAwardVideoAD", std::string("LuckyBox"));
                const bool opened = a.Call<bool>("openAwardVideoAD", std::string("LuckyBox"));
                Log::Info("sdk-overlay-demo: rewarded video state " + std::to_string(state) +
                          (opened ? ", opened" : ", not opened"));
            });
    });

    // Scripted clicks, through the same input path as a finger.
    for (const ScriptedClick& c : args.clicks)
        QueueScriptedClick(Input::Instance(), c, static_cast<float>(host.DrawableHeight()));

    // Held outside the hook: the frame loop runs a copy of each hook.
    auto next = std::chrono::steady_clock::now();
    if (args.fps > 0) {
        const auto period = std::chrono::microseconds(1000000 / args.fps);
        host.AddFrameHook(FramePhase::AfterRender, [period, &next] {
            next = std::max(next + period, std::chrono::steady_clock::now() - period);
            std::this_thread::sleep_until(next);
        });
    }

    const int code = host.Run(scene);
    Java::SceneMessages::Instance().Unregister(Java::Desktop::DesktopSdk::kCallbackObject,
                                               &receiver);
    return code;
}
