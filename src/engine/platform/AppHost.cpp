/*
 * Opens one SDL window with an OpenGL ES context and drives the game's frames on it. Open starts
 * SDL, audio, the window, its context and the renderer in that order, and a failure after SDL has
 * started is unwound by Close. Run hands the loop to the platform backend, which calls RunFrame
 * until it returns false and then has the quit event raised. Within a frame SDL events become
 * Input calls, app events or the _quitRequested flag, and that flag is what ends the loop, so a
 * quit still lets the current frame finish.
 */
#include "engine/platform/AppHost.h"

#include <SDL.h>

#include <algorithm>

#include "engine/audio/AudioClipLoader.h"
#include "engine/audio/AudioDevice.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/PinLoadedLibraries.h"
#include "engine/platform/PlatformBackend.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/time/GameClock.h"
#include "engine/tween/TweenManager.h"

namespace Engine {

namespace {
AppHost* g_current = nullptr;  // the one open host (the app has one window)

// Opening audio on a machine without a sound card fails; SDL's "dummy" driver then takes its
// place so sound code runs unchanged (and silently).
void InitAudio() {
    // Initialising the subsystem can succeed with no usable device behind it, so a device is
    // opened as a probe as well.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec want{}, have{};
        want.freq = 44100;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        // With no allowed changes SDL converts to the requested format itself, so the values in
        // have need no check.
        SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (dev != 0) {
            // The probe device is closed at once, but the subsystem stays initialised for whoever
            // opens the real output.
            SDL_CloseAudioDevice(dev);
            return;
        }
        // SDL picks its audio driver while the subsystem starts, so it has to be shut down before
        // the hint below can take effect.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    // A failure here is only logged: Open goes on without audio.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        Log::Warning(std::string("Audio unavailable: ") + SDL_GetError());
    else
        Log::Info("No sound device: audio goes to the dummy driver");
}

}  // namespace

struct AppHost::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool sdlStarted = false;
};

AppHost::AppHost() : _impl(std::make_unique<Impl>()) {}

// Defined in this file because the unique_ptr can only delete Impl where the type is complete.
AppHost::~AppHost() {
    Close();
}

AppHost* AppHost::Current() {
    return g_current;
}

bool AppHost::IsOpen() const {
    return _impl->window != nullptr;
}

// Calling it on an open host returns true and ignores the new options; a second host is refused
// while another is open.
bool AppHost::Open(const AppOptions& options) {
    if (IsOpen()) return true;
    if (g_current) {
        Log::Error("An app window is already open");
        return false;
    }
    _options = options;
    // The left mouse button arrives as a finger too, so desktop and phone share one touch path.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    Platform::BeforeHostOpen();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Log::Error(std::string("SDL cannot start: ") + SDL_GetError());
        return false;
    }
    // Set before anything else can fail, so that Close knows SDL_Quit is due even when no window
    // was made.
    _impl->sdlStarted = true;
    InitAudio();

    // These attributes must be set before SDL_CreateWindow, because the window's pixel format is
    // chosen from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    // With high DPI allowed, the drawable can be larger than the window: 540x960 points at a scale
    // of 2 gives 1080x1920 pixels. Rendering and input therefore use the Drawable sizes, not the
    // options.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    _impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!_impl->window) {
        Log::Error(std::string("Window cannot be created: ") + SDL_GetError());
        Close();
        return false;
    }
    _impl->context = SDL_GL_CreateContext(_impl->window);
    if (!_impl->context) {
        Log::Error(std::string("OpenGL ES 3.0 context cannot be created: ") + SDL_GetError());
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(_impl->window, _impl->context);
    PinLoadedLibrariesForLeakCheck();
    // Deterministic runs never wait for the display.
    SDL_GL_SetSwapInterval(options.vsync && options.fixedDt <= 0 ? 1 : 0);
    // From here until Close clears it, Open on any other host fails.
    g_current = this;

    Renderer& renderer = Renderer::Instance();
    renderer.SetWindowSize(DrawableWidth(), DrawableHeight());
    if (!renderer.AttachContext()) {
        Log::Error("Renderer cannot start on this GL context");
        Close();
        return false;
    }
    Input::Instance().SetScreenHeight(DrawableHeight());
    // A host can be closed and opened again, so the counters and flags start over. A RequestQuit
    // made before Open is dropped here.
    _framesRun = 0;
    _quitRequested = false;
    _paused = false;
    _lastTicks = SDL_GetPerformanceCounter();
    // Every program with a window gets running tweens and finished clip loads delivered.
    TweenManager::AttachTo(*this);
    AudioClipLoader::AttachTo(*this);
    Platform::HostOpened(*this);
    return true;
}

// Safe to repeat and to call on a half-opened host, since each step checks its own handle and
// resets it. The order reverses Open: the renderer lets go while the context still exists, the
// context goes before its window, and SDL itself goes last.
void AppHost::Close() {
    if (g_current == this) Platform::HostClosing(*this);
    if (_impl->context) {
        Renderer::Instance().DetachContext();
        SDL_GL_DeleteContext(_impl->context);
        _impl->context = nullptr;
    }
    if (_impl->window) {
        SDL_DestroyWindow(_impl->window);
        _impl->window = nullptr;
    }
    if (_impl->sdlStarted) {
        // SDL_Quit takes the audio subsystem down under the mixer: close the output first, so
        // the next user (another window, a test) opens a live one instead of a dead handle.
        AudioDevice::Close();
        SDL_Quit();
        _impl->sdlStarted = false;
    }
    if (g_current == this) g_current = nullptr;
}

// Without a window this falls back to the width from the options; the height below works the same
// way.
int AppHost::DrawableWidth() const {
    int w = _options.width, h = _options.height;
    if (_impl->window) SDL_GL_GetDrawableSize(_impl->window, &w, &h);
    return w;
}

int AppHost::DrawableHeight() const {
    int w = _options.width, h = _options.height;
    if (_impl->window) SDL_GL_GetDrawableSize(_impl->window, &w, &h);
    return h;
}

// The enum value is the array index, so a new FramePhase needs a larger _frameHooks array.
// AppEvent and _appListeners are tied in the same way.
CallbackList& AppHost::Hooks(FramePhase phase) {
    return _frameHooks[static_cast<int>(phase)];
}

CallbackList& AppHost::Listeners(AppEvent event) {
    return _appListeners[static_cast<int>(event)];
}

CallbackList::Id AppHost::AddFrameHook(FramePhase phase, std::function<void()> fn) {
    return Hooks(phase).Add(std::move(fn));
}

void AppHost::RemoveFrameHook(FramePhase phase, CallbackList::Id id) {
    Hooks(phase).Remove(id);
}

CallbackList::Id AppHost::AddAppListener(AppEvent event, std::function<void()> fn) {
    return Listeners(event).Add(std::move(fn));
}

void AppHost::RemoveAppListener(AppEvent event, CallbackList::Id id) {
    Listeners(event).Remove(id);
}

// Pause and Resume act only on a change of _paused, and the flag flips before any callback runs,
// so a callback that raises the same event again returns at once. Quit and BackKey have no such
// guard and are delivered every time they are raised.
void AppHost::RaiseAppEvent(Scene& scene, AppEvent event) {
    switch (event) {
        case AppEvent::Pause:
            if (_paused) return;  // minimise and focus loss arrive together: one pause
            _paused = true;
            Input::Instance().CancelTouches();
            Listeners(event).Run();
            scene.SendApplicationPause(true);
            break;
        case AppEvent::Resume:
            if (!_paused) return;
            _paused = false;
            Listeners(event).Run();
            scene.SendApplicationPause(false);
            break;
        // This only tells listeners and components; it does not set _quitRequested, so raising it
        // by hand does not stop the loop.
        case AppEvent::Quit:
            Listeners(event).Run();
            scene.SendApplicationQuit();
            break;
        case AppEvent::BackKey:
            Input::Instance().BackKeyPressed();
            Listeners(event).Run();
            break;
    }
}

// Drains SDL's whole queue once per frame. The drawable size is read once up front, so all finger
// positions in a batch are scaled alike.
void AppHost::PumpEvents(Scene& scene) {
    const float w = static_cast<float>(DrawableWidth()), h = static_cast<float>(DrawableHeight());
    Input& input = Input::Instance();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // Only the flag is set here; the Quit event itself is raised after the last frame,
                // by the callback Run passes to the backend.
                _quitRequested = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                RaiseAppEvent(scene, AppEvent::Pause);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                RaiseAppEvent(scene, AppEvent::Resume);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        RaiseAppEvent(scene, AppEvent::Pause);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        RaiseAppEvent(scene, AppEvent::Resume);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
                // Key repeats are skipped, so holding the key down counts as one press.
                if (!e.key.repeat &&
                    (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                    RaiseAppEvent(scene, AppEvent::BackKey);
                break;
            // Finger coordinates are 0..1 over the window, top-left origin.
            case SDL_FINGERDOWN:
                // SDL's y grows downwards while Input gets pixels measured from the bottom, hence
                // the flip. On a 540x960 drawable, a finger at (0.25, 0.25) becomes (135, 720).
                input.FingerDown(static_cast<int64_t>(e.tfinger.fingerId),
                                 {e.tfinger.x * w, (1.0f - e.tfinger.y) * h});
                break;
            case SDL_FINGERMOTION:
                input.FingerMove(static_cast<int64_t>(e.tfinger.fingerId),
                                 {e.tfinger.x * w, (1.0f - e.tfinger.y) * h});
                break;
            case SDL_FINGERUP:
                input.FingerUp(static_cast<int64_t>(e.tfinger.fingerId),
                               {e.tfinger.x * w, (1.0f - e.tfinger.y) * h});
                break;
            default:
                break;
        }
    }
}

bool AppHost::RunFrame(Scene& scene) noexcept {
    // A scene that is already active stays so, even if it is not the one passed in.
    if (!Scene::Active()) Scene::SetActive(&scene);
    Renderer& renderer = Renderer::Instance();

    // 1. Game clock.
    const uint64_t now = SDL_GetPerformanceCounter();
    float dt = _options.fixedDt;
    if (dt <= 0) {
        // The first frame has no predecessor, and the time since Open would include loading the
        // scene, so it counts as 1/60 s. Later frames divide elapsed ticks by ticks per second:
        // 200,000 ticks at 10,000,000 per second give 0.02 s. A 3 s stall is cut to 0.25 s. A
        // fixed delta skips all of this, clamp included.
        dt = _framesRun == 0 ? 1.0f / 60.0f
                             : static_cast<float>(now - _lastTicks) /
                                   static_cast<float>(SDL_GetPerformanceFrequency());
        dt = std::clamp(dt, 0.0f, 0.25f);  // a long stall (debugger, suspend) is one short step
    }
    _lastTicks = now;
    GameClock::BeginFrame(dt);

    // 2. Input and app events.
    const int width = DrawableWidth(), height = DrawableHeight();
    // Read again each frame, because the window may be resized while running.
    renderer.SetWindowSize(width, height);
    Input::Instance().SetScreenHeight(height);
    Input::Instance().BeginFrame(GameClock::FrameCount());
    PumpEvents(scene);

    // 3. Messages queued for the main thread (the Java bridge).
    Hooks(FramePhase::FrameStart).Run();
    // 4. Components.
    scene.RunStarts();
    scene.RunUpdate();
    // 5. After the components.
    Hooks(FramePhase::AfterComponents).Run();
    // 6. Entity world systems.
    if (_world.Update) _world.Update(GameClock::DeltaTime());
    // 7. Late update.
    scene.RunLateUpdate();
    // 8. Entity world draw submission.
    if (_world.SubmitDraw) _world.SubmitDraw();

    // 9. Render; the screenshot is read before the swap, while the picture is in the back buffer.
    ++_framesRun;
    // The counter was raised just above, so with frames = 3 the third frame sees 3 >= 3 and is the
    // last. This must be known before the swap, since the screenshot is taken only on the last
    // frame.
    const bool last = _quitRequested ||
                      (_options.frames > 0 && _framesRun >= static_cast<uint64_t>(_options.frames));
    renderer.RenderFrame(scene);
    if (last && !_options.screenshot.empty()) renderer.SaveScreenshot(_options.screenshot);
    if (_impl->window) SDL_GL_SwapWindow(_impl->window);
    renderer.EndFrame();
    if (_framesRun == 1) Platform::FirstFrameShown();

    // 10. After render.
    Hooks(FramePhase::AfterRender).Run();
    // 11. Destroyed objects go at the very end of the frame.
    scene.FlushDestroyed();
    // The flag is tested again because rendering, an AfterRender hook or the destruction of
    // objects may have requested a quit after last was computed.
    return !last && !_quitRequested;
}

int AppHost::Run(Scene& scene) noexcept {
    if (!IsOpen()) {
        Log::Error("The app host runs only with an open window");
        return 1;
    }
    // The callback holds the scene by reference, so the scene must outlive the last frame.
    Platform::RunFrames(*this, scene, [this, &scene] { RaiseAppEvent(scene, AppEvent::Quit); });
    return 0;
}

}  // namespace Engine
