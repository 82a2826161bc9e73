// washgame: the game. Opens the window, mounts the resources, installs the desktop SDK stand-in,
// loads the start scene and runs the frame loop; the scene's "Main" brings the game up.
//
//   washgame [--frames N] [--screenshot FILE] [--window WxH] [--fixed-dt S] [--data-dir DIR]
//            [--autoplay [--autoplay-back N] [--autoplay-settings toggle|open] [--autoplay-shop]
//             [--autoplay-hold SCREEN[:N]]] [--reward-seed N] [--sync-frames]
//            [--script FILE]
//            [--record FILE] [--stats] [--stats-from F] [--report-dirt-in-view]
//            [--dirt-scale K] [--log-debug]
//            [--sdk-config FILE] [--sdk-trace FILE]
//
//   --autoplay   a scripted player taps start/next/back and sweeps the gun over the model
//   --autoplay-back N        every N-th result it presses "Back" (default 3; 0: always "Next")
//   --autoplay-shop          on the menu it visits the skin shop when a skin can be had: buys
//                            the cheapest coin skin it can pay for, or once a video skin
//   --autoplay-settings M    before the first start: "toggle" flips the music and vibration
//                            switches in the settings overlay, "open" opens it and stops there
//   --autoplay-hold S[:N]    stops once the screen S has been shown N times (default 1), leaving
//                            it open (for screenshots of e.g. LuckyBoxUI or GetRewardUI)
//   --reward-seed N  the reward windows' picks from a generator seeded with N instead of the
//                platform's random source, so a scripted run meets the same windows again
//   --script     replays recorded touches ("FRAME down|move|up X Y" lines); --record writes them
//   --sync-frames  waits for each frame's drawing to finish before the next one begins (off-screen
//                runs: true frame times, and a bounded queue in the software rasteriser)
//   --stats      prints each level's start (id, resident memory) and frames to completion, the
//                saved progress at start and at exit, the median frame time and the CPU time
//                per frame outside drawing; --stats-from F takes the frame times from frame F on
//   --report-dirt-in-view  prints twice a second, while a level is played, where the dirt the
//                player can see lies on the screen (autoplay/DirtInView.h)
//   --dirt-scale K  every level's point list repeated K times (1..1000) with a small jitter: the
//                levels at K times their dirt, to play and measure scale
//   --log-debug  also prints the debug lines (every vibration pulse), which are off by default

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Config/CommonFunction.h"
#include "app/AppTemplates.h"
#include "app/JavaPlatform.h"
#include "app/Usage.h"
#include "autoplay/Autoplay.h"
#include "autoplay/DirtInView.h"
#include "autoplay/RunStats.h"
#include "economy/reward/RewardWindowManager.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/AppHost.h"
#include "engine/platform/DataDir.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/resources/ResourceStore.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateStore.h"
#include "engine/time/GameClock.h"
#include "engine/ui/UIHost.h"
#include "engine/ui/UISystem.h"
#include "java/SceneMessages.h"
#include "java/desktop/AdOverlayHost.h"
#include "ui/screens/RegisterScreens.h"
#include "ui/widgets/WidgetTemplates.h"
#include "washing/flux/FluxHandler.h"

namespace {

constexpr const char* kStartScene = "Scenes/Start";

struct GameArgs {
    bool autoplay = false;
    App::AutoplayOptions autoplayOptions;
    bool stats = false;
    int statsFrom = 0;  // frames before this one are left out of the frame times
    bool syncFrames = false;
    bool dirtInView = false;
    std::string script;
    std::string record;
    std::string javaBackend{App::kJavaBackendDesktop};
    std::optional<uint32_t> rewardSeed;
    int dirtScale = 1;
};

bool ParseGameArgs(const std::vector<std::string>& rest, GameArgs& out) {
    for (size_t i = 0; i < rest.size(); ++i) {
        const std::string& a = rest[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= rest.size()) return false;
            into = rest[++i];
            return true;
        };
        std::string ignored;
        if (a == "--autoplay") {
            out.autoplay = true;
        } else if (a == "--autoplay-back") {
            std::string n;
            if (!value(n) || n.empty() || n.find_first_not_of("0123456789") != std::string::npos)
                return false;
            out.autoplayOptions.backEvery = std::stoi(n);
        } else if (a == "--autoplay-shop") {
            out.autoplayOptions.shop = true;
        } else if (a == "--autoplay-settings") {
            std::string mode;
            if (!value(mode)) return false;
            if (mode == "toggle") {
                out.autoplayOptions.settings = App::AutoplayOptions::Settings::Toggle;
            } else if (mode == "open") {
                out.autoplayOptions.settings = App::AutoplayOptions::Settings::Open;
            } else {
                Engine::Log::Error("washgame: --autoplay-settings is toggle or open, not " + mode);
                return false;
            }
        } else if (a == "--autoplay-hold") {
            std::string hold;
            if (!value(hold) || !out.autoplayOptions.ParseHold(hold)) {
                Engine::Log::Error("washgame: --autoplay-hold is SCREEN or SCREEN:N");
                return false;
            }
        } else if (a == "--reward-seed") {
            std::string n;
            if (!value(n) || n.empty() || n.size() > 9 ||
                n.find_first_not_of("0123456789") != std::string::npos)
                return false;
            out.rewardSeed = static_cast<uint32_t>(std::stoul(n));
        } else if (a == "--dirt-scale") {
            std::string k;
            if (!value(k) || k.empty() || k.size() > 4 ||
                k.find_first_not_of("0123456789") != std::string::npos || std::stoi(k) < 1 ||
                std::stoi(k) > 1000) {
                Engine::Log::Error("washgame: --dirt-scale wants a count from 1 to 1000, got " + k);
                return false;
            }
            out.dirtScale = std::stoi(k);
        } else if (a == "--stats") {
            out.stats = true;
        } else if (a == "--stats-from") {
            std::string f;
            if (!value(f) || f.empty() || f.size() > 9 ||
                f.find_first_not_of("0123456789") != std::string::npos) {
                Engine::Log::Error("washgame: --stats-from wants a frame number, got " + f);
                return false;
            }
            out.stats = true;
            out.statsFrom = std::stoi(f);
        } else if (a == "--log-debug") {
            Engine::Log::SetPrintLevel(Engine::LogLevel::Debug);
        } else if (a == "--sync-frames") {
            out.syncFrames = true;
        } else if (a == "--report-dirt-in-view") {
            out.dirtInView = true;
        } else if (a == "--script") {
            if (!value(out.script)) return false;
        } else if (a == "--record") {
            if (!value(out.record)) return false;
        } else if (a == "--java-backend") {
            if (!value(out.javaBackend)) return false;
            if (out.javaBackend != App::kJavaBackendDesktop &&
                out.javaBackend != App::kJavaBackendJni) {
                Engine::Log::Error("washgame: --java-backend is desktop or jni, not " +
                                   out.javaBackend);
                return false;
            }
        } else if (a == "--data-dir" || a == "--sdk-config" || a == "--sdk-trace") {
            if (!value(ignored)) return false;  // read by their own parsers
        } else if (a.starts_with("--data-dir=") || a.starts_with("--sdk-config=") ||
                   a.starts_with("--sdk-trace=")) {
        } else {
            Engine::Log::Error("washgame: unknown argument " + a);
            return false;
        }
    }
    return true;
}

// Places the start scene's objects as the scene's roots, under their own names.
bool LoadStartScene(Engine::Scene& scene) {
    const Engine::GameObject* start = Engine::TemplateStore::Instance().Load(kStartScene);
    if (!start) return false;  // logged by the template store
    for (Engine::Transform* child : start->transform()->Children())
        scene.AddRoot(Engine::Scene::CloneDetached(*child->gameObject()));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (App::WantsHelp(argc, argv)) {
        std::fwrite(App::UsageText().data(), 1, App::UsageText().size(), stdout);
        return 0;
    }
    Engine::ApplyDataDirArgs(argc, argv);
    Engine::AppOptions options;
    options.title = "Wash";
    Engine::ParsedArgs parsed = Engine::ParseAppArgs(argc, argv, options);
    GameArgs args;
    if (!parsed.ok || !ParseGameArgs(parsed.rest, args)) return 2;
    GameLogic::Flux::FluxHandler::SetDirtScale(args.dirtScale);

    Engine::AppHost host;
    if (!host.Open(options)) return 1;
    if (!Engine::ResourceStore::Instance().MountDefault()) return 1;

    Engine::Scene scene("Start");
    Engine::Scene::SetActive(&scene);

    // Template readers of the game's own components (the engine's register themselves).
    RegisterUIWidgets();
    AppTemplates::Register();
    RegisterScreens();

    // The desktop platform of the Java bridge: its backend and the stand-ins of the two plugins
    // and the SDK. The SDK stand-in answers the game's SDK calls; its callbacks arrive as scene
    // messages, delivered at the start of every frame on the main thread.
    auto sdk = App::InstallJavaPlatform(args.javaBackend, argc, argv);
    if (!sdk) return 1;
    // Quitting through the host sends the quit event, which saves the settings store.
    sdk->SetExitHandler([&host] { host.RequestQuit(); });
    host.AddFrameHook(Engine::FramePhase::FrameStart,
                      [] { Engine::Java::DeliverPendingMessages(); });

    // A touch that began on a screen widget never reaches the game.
    Assets::Config::CommonFunction::SetTouchedGUIObjectsHook(
        [] { return Engine::Input::Instance().IsPointerOverUi(); });

    Engine::UI::UISystem ui(scene);
    Engine::UI::UIHost uiHost(host, ui);
    // The ad stand-in's banner, interstitial and video draw above every canvas, take the touches
    // that land on them and run their own countdowns.
    Engine::Java::Desktop::AdOverlayHost adOverlays(host);

    if (!LoadStartScene(scene)) return 1;
    if (Engine::GameObject* cam = scene.Find("/UIRoot/UICamera"))
        uiHost.SetUICamera(cam->GetComponent<Engine::Camera>());

    if (args.rewardSeed)
        RewardWindowManager::Instance().SetRandomSource(
            std::make_shared<PlatformRewardRandom>(*args.rewardSeed));

    std::unique_ptr<App::Autoplay> autoplay;
    if (args.autoplay) autoplay = std::make_unique<App::Autoplay>(args.autoplayOptions);
    if (!args.script.empty()) {
        std::vector<Engine::ScriptedPointerEvent> events;
        if (!App::TouchScript::Load(args.script, events)) return 2;
        for (const auto& e : events) Engine::Input::Instance().QueueScripted(e);
    }
    std::unique_ptr<App::TouchRecorder> recorder;
    if (!args.record.empty()) {
        recorder = std::make_unique<App::TouchRecorder>(args.record);
        if (!recorder->IsOpen()) return 2;
    }
    host.AddFrameHook(Engine::FramePhase::FrameStart, [&] {
        const uint64_t frame = Engine::GameClock::FrameCount();
        if (recorder) recorder->Tick(frame);
        if (autoplay) autoplay->Tick(frame);
    });

    // Off screen the swap neither waits for the frame's drawing nor holds the next frame back, so
    // Mesa's software rasteriser queues frame after frame (and the buffers each uploaded): the
    // frame times then show only the CPU's pace and memory climbs into gigabytes. Waiting for each
    // frame keeps both honest in scripted runs.
    if (args.syncFrames)
        host.AddFrameHook(Engine::FramePhase::AfterRender,
                          [] { Engine::Renderer::Instance().Finish(); });
    // The washing world's place in the frame: its systems after the scene's components, its
    // dirt handed to the renderer right before the frame is drawn.
    App::FrameStats stats(args.statsFrom);
    App::LevelStats levelStats;
    Engine::WorldPhases world = GameLogic::Flux::FluxHandler::FramePhases();
    if (args.stats) {
        host.AddFrameHook(Engine::FramePhase::FrameStart, [&levelStats] { levelStats.Tick(); });
        host.AddFrameHook(Engine::FramePhase::FrameStart, [&stats] { stats.FrameStart(); });
        // Everything before drawing counts as the frame's CPU time outside drawing.
        world.SubmitDraw = [submit = std::move(world.SubmitDraw), &stats] {
            submit();
            stats.UpdateDone();
        };
    }
    host.SetWorldPhases(std::move(world));
    App::DirtInView dirtInView;
    if (args.dirtInView)
        host.AddFrameHook(Engine::FramePhase::FrameStart, [&dirtInView] {
            dirtInView.Tick(static_cast<float>(Engine::GameClock::DeltaTime()));
        });

    const int code = host.Run(scene);
    if (args.stats) {
        App::PrintProgress("at exit");
        stats.Print();
    }
    if (autoplay)
        std::printf(
            "autoplay: %d starts, %d drags, %d results, %d replays, %d unlocks, %d skins bought, "
            "%d by video, %d reward windows (%d videos watched, %d given up), %d prizes, "
            "%d interstitials closed, %d drags towards the guide's arrow\n",
            autoplay->Starts(), autoplay->Drags(), autoplay->Results(), autoplay->Replays(),
            autoplay->Unlocks(), autoplay->SkinsBought(), autoplay->SkinsUnlockedByVideo(),
            autoplay->RewardWindows(), autoplay->VideosWatched(), autoplay->WindowsGivenUp(),
            autoplay->Prizes(), autoplay->Interstitials(), autoplay->GuidedDrags());
    return code;
}
