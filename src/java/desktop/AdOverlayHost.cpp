#include "java/desktop/AdOverlayHost.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/platform/AppHost.h"
#include "engine/render/Renderer.h"
#include "java/desktop/DesktopSdk.h"

namespace Engine::Java::Desktop {
namespace {
// A frame that took longer than this (a stall, a breakpoint) counts as this long, so an ad does
// not run out while nobody could see it.
constexpr float kMaxFrameSeconds = 0.25f;
}  // namespace

AdOverlayHost::AdOverlayHost(AppHost& host) : _host(host) {
    _frameHook = host.AddFrameHook(FramePhase::FrameStart, [this] { FrameStart(); });
    _overlayHook = Renderer::Instance().AddOverlayHook([this](const CameraFrame& f) { Draw(f); });
    _interceptor = Input::Instance().AddPointerInterceptor([](Vec2 p) {
        const Renderer& r = Renderer::Instance();
        return Press(p,
                     {static_cast<float>(r.WindowWidth()), static_cast<float>(r.WindowHeight())});
    });
}

AdOverlayHost::~AdOverlayHost() {
    Input::Instance().RemovePointerInterceptor(_interceptor);
    Renderer::Instance().RemoveHook(_overlayHook);
    _host.RemoveFrameHook(FramePhase::FrameStart, _frameHook);
}

bool AdOverlayHost::Press(Vec2 p, Vec2 windowSize) {
    const auto sdk = InstalledDesktopSdk();
    if (!sdk || windowSize.x <= 0 || windowSize.y <= 0) return false;
    // The overlays work in 0..1 screen units with a top-left origin.
    return sdk->Overlays().Press(p.x / windowSize.x, 1.0f - p.y / windowSize.y);
}

void AdOverlayHost::FrameStart() {
    const auto now = std::chrono::steady_clock::now();
    if (_host.IsPaused()) {
        _hasLast = false;  // time in the background does not count
        return;
    }
    float delta = 0;
    if (_host.Options().fixedDt > 0) {
        delta = _host.Options().fixedDt;
    } else if (_hasLast) {
        delta = std::chrono::duration<float>(now - _last).count();
    }
    _last = now;
    _hasLast = true;
    if (const auto sdk = InstalledDesktopSdk()) sdk->Update(std::min(delta, kMaxFrameSeconds));
}

void AdOverlayHost::Draw(const CameraFrame& frame) {
    const auto sdk = InstalledDesktopSdk();
    if (!sdk) return;
    _painter.Build(sdk->Overlays(), frame.targetWidth, frame.targetHeight, _list);
    if (!_list.commands.empty()) Renderer::Instance().DrawUiList(_list, frame);
}

}  // namespace Engine::Java::Desktop
