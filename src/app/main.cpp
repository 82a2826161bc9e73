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
//                player can see lies on the screen (DirtInView.h)
//   --dirt-scale K  every level's point list repeated K times (1..1000) with a small jitter: the
//                levels at K times their dirt, to play and measure scale
//   --log-debug  also prints the debug lines (every vibration pulse), which are off by default

#include <malloc.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Config/CommonFunction.h"
#include "Config/ConfigManger.h"
#include "app/AppTemplates.h"
#include "app/Autoplay.h"
#include "app/DirtInView.h"
#include "app/JavaPlatform.h"
#include "app/Usage.h"
#include "audio/SoundManager.h"
#include "audio/VibratorTool.h"
#include "economy/PlayerData.h"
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
#include "levels/LevelControlBase.h"
#include "levels/LevelControl_Nor.h"
#include "levels/LevelManager.h"
#include "ui/screens/RegisterScreens.h"
#include "ui/screens/TextIds.h"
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

double ThreadCpuMillis() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Frame times (frame start to frame start), and from frame start to the end of the entity systems
// (all the work of a frame but drawing; the late update after it is small): the main thread's CPU
// time and the wall time, which also covers waiting for the systems' parallel jobs.
class FrameStats {
public:
    // Frames before `from` (counted from 1) are left out: a later stretch of a run, such as the
    // result screen after a win, can be timed on its own.
    explicit FrameStats(int from = 0) : _from(from) {}

    void FrameStart() {
        const auto now = std::chrono::steady_clock::now();
        ++_frame;
        _counting = _frame >= _from;
        if (_last && _frame > _from)
            _frameMs.push_back(std::chrono::duration<double, std::milli>(now - *_last).count());
        _last = now;
        _wallStart = now;
        _cpuStart = ThreadCpuMillis();
    }
    void UpdateDone() {
        if (!_counting) return;
        _updateMs.push_back(ThreadCpuMillis() - _cpuStart);
        _updateWallMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _wallStart)
                .count());
    }
    void Print() {
        std::printf(
            "frames %zu, median frame time %.2f ms, CPU outside drawing %.2f ms/frame "
            "(median %.2f ms; wall %.2f ms, median %.2f ms)\n",
            _frameMs.size() + (_from > 1 ? 0 : 1), Median(_frameMs), Mean(_updateMs),
            Median(_updateMs), Mean(_updateWallMs), Median(_updateWallMs));
    }

private:
    static double Median(std::vector<double> v) {
        if (v.empty()) return 0;
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    }
    static double Mean(const std::vector<double>& v) {
        double sum = 0;
        for (double x : v) sum += x;
        return v.empty() ? 0 : sum / v.size();
    }
    int _from = 0;
    int _frame = 0;
    bool _counting = true;
    std::optional<std::chrono::steady_clock::time_point> _last;
    std::chrono::steady_clock::time_point _wallStart;
    double _cpuStart = 0;
    std::vector<double> _frameMs, _updateMs, _updateWallMs;
};

// Resident memory of this process in kB (VmRSS), 0 when it cannot be read.
long ResidentKb() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1) break;
    std::fclose(f);
    return kb;
}

// The saved progress as the game holds it: coins, the normal track's current level and passes, the
// three switches.
void PrintProgress(const char* when) {
    const LevelControl_Nor* nor = LevelManager::Instance().LvControl_Nor();
    const SoundManager* sound = SoundManager::Instance();
    const VibratorTool* vibrator = VibratorTool::Instance();
    auto onOff = [](bool on) { return on ? "on" : "off"; };
    std::printf(
        "progress %s: coins %d, normal level %u (passed %d, highest %u), music %s, sound %s, "
        "vibration %s\n",
        when, PlayerData::Instance().CoinNum(), nor ? nor->CurLvID() : 0,
        nor ? nor->PassLvCount() : 0, nor ? nor->PassLvID() : 0,
        sound ? onOff(sound->MusicOn()) : "?", sound ? onOff(sound->SoundOn()) : "?",
        vibrator ? onOff(vibrator->GetVibatorState()) : "?");
    std::fflush(stdout);
}

// Bytes the allocator has handed out and not yet got back, in kB: against RSS it tells a leak
// from memory the allocator keeps.
long HeapInUseKb() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

// One line per level played: when it started, its id, the memory at that moment, and how many
// frames it took to complete, of them how many above 95 % of the threshold and with the
// remaining-dirt guide on; then the same in game seconds. Frames are not a clock in real-time
// play: a level's last stretch, with little dirt left to draw, runs at a higher frame rate than
// its start, so a share of frames overstates the share of time.
class LevelStats {
public:
    void Tick() {
        const uint64_t frame = Engine::GameClock::FrameCount();
        const ELevelState state = LevelManager::Instance().LevelState();
        const LevelControlBase* control = LevelManager::Instance().LvControl_Current();
        if (state == ELevelState::Play && control && control->TmpMaxDirtCount() > 0) {
            const double dt = Engine::GameClock::DeltaTime();
            _seconds += dt;
            if (control->CleanDirtCount() * 100 > control->TmpMaxDirtCount() * 95) {
                ++_above95;
                _above95Seconds += dt;
            }
            if (LevelManager::Instance().Guide().On()) ++_guided;
        }
        if (state == _last) return;
        const uint32_t id = control ? control->CurLvID() : 0;
        if (state == ELevelState::LoadComplete && !_shownProgress) {
            _shownProgress = true;
            PrintProgress("at start");
        }
        if (state == ELevelState::Play) {
            _startFrame = frame;
            _above95 = 0;
            _guided = 0;
            _seconds = 0;
            _above95Seconds = 0;
            std::printf(
                "level %d: id %u, mode %d, started at frame %llu, RSS %ld kB, heap in use %ld kB\n",
                ++_levels, id, static_cast<int>(LevelManager::Instance().LevelMode()),
                static_cast<unsigned long long>(frame), ResidentKb(), HeapInUseKb());
        } else if (state == ELevelState::Complete) {
            std::printf(
                "level %d: complete after %llu frames (%llu above 95 %%, %llu guided), %.1f s "
                "(%.1f s above 95 %%)\n",
                _levels, static_cast<unsigned long long>(frame - _startFrame),
                static_cast<unsigned long long>(_above95), static_cast<unsigned long long>(_guided),
                _seconds, _above95Seconds);
        }
        std::fflush(stdout);
        _last = state;
    }

private:
    ELevelState _last = ELevelState::None;
    uint64_t _startFrame = 0;
    uint64_t _above95 = 0;
    uint64_t _guided = 0;
    double _seconds = 0;
    double _above95Seconds = 0;
    int _levels = 0;
    bool _shownProgress = false;
};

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
    // The exit question says what quitting costs: a level being played starts over next time.
    sdk->SetExitNote([] {
        const bool playing = LevelManager::Instance().LevelState() == ELevelState::Play;
        return Assets::Config::ConfigManger::Instance().GetTextContent(
            playing ? TextIds::kQuitRestartsLevel : TextIds::kQuitProgressSaved);
    });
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
    FrameStats stats(args.statsFrom);
    LevelStats levelStats;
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
        PrintProgress("at exit");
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
