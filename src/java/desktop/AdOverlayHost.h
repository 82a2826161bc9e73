#pragma once
// Puts the desktop SDK's ad overlays on the screen of a running app:
// - drawing: after every camera (the renderer's overlay hook), so above every canvas;
// - input: a pointer interceptor on the engine's input takes each new touch that lands on a shown
//   overlay (the banner strip, or anywhere while a full-screen ad is up) and hands it to
//   AdOverlays::Press; such a touch never reaches the UI or the game;
// - time: the countdowns advance once per frame by real seconds (the fixed step in
//   deterministic runs), and not while the app is paused.
// It always serves the SDK installed at that moment (InstalledDesktopSdk), so a test or tool
// that installs a new one needs no new host. Without an installed SDK it does nothing.
//
//   Engine::AppHost host;  ...  Engine::Java::Desktop::AdOverlayHost ads(host);
//
// It calls DesktopSdk::Update itself: the app must not advance the countdowns a second time.
// One per app, created after the host is open (and after the UI host, whose canvases draw in the
// same overlay hook when it has no UI camera) and destroyed before it closes. Main thread only.

#include <chrono>
#include <cstdint>

#include "engine/math/Math.h"
#include "engine/platform/FrameHooks.h"
#include "engine/render/RenderTypes.h"
#include "java/desktop/AdOverlayPainter.h"

namespace Engine {
class AppHost;
}

namespace Engine::Java::Desktop {

class AdOverlayHost {
public:
    explicit AdOverlayHost(AppHost& host);
    ~AdOverlayHost();
    AdOverlayHost(const AdOverlayHost&) = delete;
    AdOverlayHost& operator=(const AdOverlayHost&) = delete;

    // What the interceptor does with a new touch at window pixels (bottom-left origin) on a
    // window of `windowSize` pixels: true when an overlay of the installed SDK took it.
    static bool Press(Vec2 bottomLeftPixels, Vec2 windowSize);

private:
    void FrameStart();
    void Draw(const CameraFrame& frame);

    AppHost& _host;
    CallbackList::Id _frameHook = 0;
    uint64_t _overlayHook = 0;
    uint64_t _interceptor = 0;
    AdOverlayPainter _painter;
    UiDrawList _list;
    std::chrono::steady_clock::time_point _last{};
    bool _hasLast = false;
};

}  // namespace Engine::Java::Desktop
