// washgame: the game. Opens the window, mounts the resources, installs the desktop SDK stand-in,
// loads the start scene and runs the frame loop; the scene's "Main" brings the game up.
//
// The flags are the rows of one table, app/GameFlags.cpp: `washgame --help` lists them, and the
// man page's OPTIONS section is printed from the same rows (`--man-page`).

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LocalizationTool/AppLanguage.h"
#include "app/AppTemplates.h"
#include "app/GameFlags.h"
#include "app/JavaPlatform.h"
#include "app/UpwardLinks.h"
#include "autoplay/Autoplay.h"
#include "autoplay/DirtInView.h"
#include "autoplay/LayoutReport.h"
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
    App::GameArgs args;
    args.app.title = "Wash";
    std::string error;
    if (!App::ParseGameArgs(argc, argv, args, error)) return 2;
    if (args.help || args.manPage) {
        const std::string text = args.help ? App::HelpText() : App::ManPageOptions();
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    if (!args.dataDir.empty()) Engine::SetDataDir(args.dataDir);
    if (args.logDebug) Engine::Log::SetPrintLevel(Engine::LogLevel::Debug);
    Engine::AppOptions& options = args.app;
    GameLogic::Flux::FluxHandler::SetDirtScale(args.dirtScale);

    Engine::AppHost host;
    if (!host.Open(options)) return 1;
    if (!Engine::ResourceStore::Instance().MountDefault()) return 1;
    // Before any table or template loads: the language picks the tables and fonts.
    LocalizationTool::ApplyAppLanguage(args.language);

    Engine::Scene scene("Start");
    Engine::Scene::SetActive(&scene);

    // Template readers of the game's own components (the engine's register themselves).
    RegisterUIWidgets();
    AppTemplates::Register();
    RegisterScreens();

    // The desktop platform of the Java bridge: its backend and the stand-ins of the two plugins
    // and the SDK. The SDK stand-in answers the game's SDK calls; its callbacks arrive as scene
    // messages, delivered at the start of every frame on the main thread.
    auto sdk = App::InstallJavaPlatform(args.javaBackend, args.sdkConfig, args.sdkTrace);
    if (!sdk) return 1;
    App::InstallPlatformHooks(*sdk, host);
    host.AddFrameHook(Engine::FramePhase::FrameStart,
                      [] { Engine::Java::DeliverPendingMessages(); });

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
    // A held run that is to leave a screenshot ends 150 frames after the hold (2.5 s at 60 fps:
    // the result screen's delayed buttons are up by then) instead of running on to --frames.
    const bool quitAfterHold = !options.screenshot.empty();
    uint64_t heldSince = 0;
    host.AddFrameHook(Engine::FramePhase::FrameStart, [&] {
        const uint64_t frame = Engine::GameClock::FrameCount();
        if (recorder) recorder->Tick(frame);
        if (autoplay) autoplay->Tick(frame);
        if (autoplay && quitAfterHold && autoplay->IsHolding()) {
            if (heldSince == 0) heldSince = frame;
            if (frame - heldSince >= 150) host.RequestQuit();
        }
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
    App::LayoutReport layoutReport;
    if (args.layoutReport)
        host.AddFrameHook(Engine::FramePhase::FrameStart, [&layoutReport] { layoutReport.Tick(); });
    App::DirtInView dirtInView;
    if (args.dirtInView)
        host.AddFrameHook(Engine::FramePhase::FrameStart, [&dirtInView] {
            dirtInView.Tick(static_cast<float>(Engine::GameClock::DeltaTime()));
        });

    // The run's summary, at the quit event after the last frame (in a browser the frame loop never
    // returns to here).
    host.AddAppListener(Engine::AppEvent::Quit, [&] {
        if (args.stats) {
            App::PrintProgress("at exit");
            stats.Print();
        }
        if (autoplay)
            std::printf(
                "autoplay: %d starts, %d drags, %d results, %d replays, %d unlocks, %d skins "
                "bought, %d by video, %d reward windows (%d videos watched, %d given up), %d "
                "prizes, "
                "%d interstitials closed, %d drags towards the guide's arrow\n",
                autoplay->Starts(), autoplay->Drags(), autoplay->Results(), autoplay->Replays(),
                autoplay->Unlocks(), autoplay->SkinsBought(), autoplay->SkinsUnlockedByVideo(),
                autoplay->RewardWindows(), autoplay->VideosWatched(), autoplay->WindowsGivenUp(),
                autoplay->Prizes(), autoplay->Interstitials(), autoplay->GuidedDrags());
    });
    return host.Run(scene);
}
