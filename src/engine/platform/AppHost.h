#pragma once
// The app host: one SDL window with an OpenGL ES 3.0 context, and the frame loop.
//
//   Engine::AppOptions options;
//   Engine::ParseAppArgs(argc, argv, options);
//   Engine::AppHost host;
//   if (!host.Open(options)) return 1;
//   Engine::Scene scene;  Engine::Scene::SetActive(&scene);
//   ... build the scene, host.SetWorldPhases(...), host.AddFrameHook(...) ...
//   return host.Run(scene);
//
// The frame, in order (RunFrame):
//   1. game clock: GameClock::BeginFrame (fixed delta in deterministic mode, else real time)
//   2. input: Input::BeginFrame, then the platform's events (touch, back key, pause/resume, quit)
//   3. FramePhase::FrameStart hooks (pending Java-bridge messages)
//   4. scene RunStarts (the first frame's are the scene start), then RunUpdate
//   5. FramePhase::AfterComponents hooks
//   6. entity world: its systems (WorldPhases::Update, with the frame's delta time)
//   7. scene RunLateUpdate
//   8. entity world: its draw submission (WorldPhases::SubmitDraw)
//   9. render (Renderer::RenderFrame), then the window's buffers are swapped
//  10. FramePhase::AfterRender hooks
//  11. scene FlushDestroyed
// App events go to the listeners (AddAppListener) and, for pause/resume/quit, to the scene's
// components (OnApplicationPause / OnApplicationQuit). On desktop the app pauses when the window
// is minimised or loses focus, and resumes when it is restored or regains it.
//
// With no display SDL renders off screen by itself (headless tests and tools). Without a sound
// card the audio subsystem falls back to SDL's "dummy" driver, so opening never fails for that.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/AppOptions.h"
#include "engine/platform/FrameHooks.h"

namespace Engine {

class Scene;

class AppHost {
public:
    AppHost();
    ~AppHost();
    AppHost(const AppHost&) = delete;
    AppHost& operator=(const AppHost&) = delete;

    // The host that is open, else null.
    static AppHost* Current();

    // Creates the window and its context and attaches the renderer. False (logged) on failure.
    bool Open(const AppOptions& options);
    void Close();
    bool IsOpen() const;
    const AppOptions& Options() const { return _options; }

    // Runs frames until quit (window closed, RequestQuit, or the --frames count), then sends
    // the quit event, saves the screenshot if asked, and returns the process exit code (0).
    // In a browser it never returns (PlatformBackend.h): whatever must happen after the last
    // frame belongs in a listener of the quit event. No exception crosses the frame loop: one
    // that escapes a frame ends the program.
    int Run(Scene& scene) noexcept;
    // One frame (see the order above). False once the loop should end.
    bool RunFrame(Scene& scene) noexcept;
    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }
    bool IsPaused() const { return _paused; }
    uint64_t FramesRun() const { return _framesRun; }

    // Window drawable size in pixels (high-DPI aware) and window size in points.
    int DrawableWidth() const;
    int DrawableHeight() const;

    // The entity world's steps 6 and 8 of the frame; replaces what was set before.
    void SetWorldPhases(WorldPhases phases) { _world = std::move(phases); }

    CallbackList::Id AddFrameHook(FramePhase phase, std::function<void()> fn);
    void RemoveFrameHook(FramePhase phase, CallbackList::Id id);
    CallbackList::Id AddAppListener(AppEvent event, std::function<void()> fn);
    void RemoveAppListener(AppEvent event, CallbackList::Id id);

    // Raise an app event by hand (tests, tools, the SDK stand-in): listeners and components.
    void RaiseAppEvent(Scene& scene, AppEvent event);

    struct Impl;

private:
    void PumpEvents(Scene& scene);
    CallbackList& Hooks(FramePhase phase);
    CallbackList& Listeners(AppEvent event);

    std::unique_ptr<Impl> _impl;
    AppOptions _options;
    WorldPhases _world;
    CallbackList _frameHooks[3];
    CallbackList _appListeners[4];
    uint64_t _framesRun = 0;
    uint64_t _lastTicks = 0;
    bool _quitRequested = false;
    bool _paused = false;
};

}  // namespace Engine
