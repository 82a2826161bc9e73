#pragma once
// Pointer and key input as the game reads it: the first touch only, and the back key.
//
// One path for phone and desktop: the app host asks SDL to report the left mouse button as a
// finger too, and feeds only finger events in here. Positions are window pixels with a
// BOTTOM-LEFT origin (x right, y up), the convention of every screen point in this engine
// (Camera::ScreenPointToRay, the touch). TopLeft() converts for code that works top-down.
//
// Per-frame semantics of the first touch (what the game's touch reader exposes):
//   Position()  the touch's position; (0, 0) when no finger touches
//   IsDown()    a finger touches and the first touch began this frame
//   IsMove()    a finger touches in any phase (including the frames it begins and ends)
//   IsUp()      the first touch ended (or was cancelled) this frame
// A touch that begins and ends within one frame reports all three in that frame. Only the first
// finger counts: other fingers are ignored, and when the first lifts while another is down no
// touch is reported until a new first touch begins.
//
// Events arrive between BeginFrame() calls; the host calls BeginFrame() once per frame before
// pumping the platform's events. Scripted input (demos, tests, autoplay) is queued by frame
// number and replayed in BeginFrame as if it came from the platform. Main thread only.

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/math/Math.h"

namespace Engine {

enum class PointerPhase { Down, Move, Up };

struct ScriptedPointerEvent {
    uint64_t frame = 0;  // GameClock::FrameCount() of the frame it shows up in
    PointerPhase phase = PointerPhase::Move;
    Vec2 position;  // pixels, bottom-left origin
};

class Input {
public:
    static Input& Instance();

    // Frame boundary: clears the edge flags of the previous frame, then replays scripted events
    // due at `frame`.
    void BeginFrame(uint64_t frame);

    // Platform events (finger ids are the platform's; positions in pixels, bottom-left origin).
    void FingerDown(int64_t fingerId, Vec2 position);
    void FingerMove(int64_t fingerId, Vec2 position);
    void FingerUp(int64_t fingerId, Vec2 position);
    void BackKeyPressed() { _backKeyDown = true; }
    // Drops every touch (focus lost): a running touch ends as if cancelled.
    void CancelTouches();

    // The first touch (see the table above).
    Vec2 Position() const { return _touching || _ended ? _position : Vec2{}; }
    bool IsDown() const { return _began; }
    bool IsMove() const { return _touching || _ended; }
    bool IsUp() const { return _ended; }
    bool IsTouching() const { return _touching; }
    // The back key (Escape on desktop, Back on Android) went down this frame.
    bool BackKeyDown() const { return _backKeyDown; }

    // Window height in pixels, for TopLeft(); set by the app host.
    void SetScreenHeight(int height) { _screenHeight = height; }
    Vec2 TopLeft(Vec2 bottomLeft) const { return {bottomLeft.x, _screenHeight - bottomLeft.y}; }

    // "Is the pointer over UI": the UI toolkit installs the answer; none installed: never.
    void SetPointerOverUiHook(std::function<bool(Vec2 bottomLeftPixels)> hook) {
        _overUi = std::move(hook);
    }
    bool IsPointerOverUi() const { return _overUi ? _overUi(Position()) : false; }

    // Interceptors are asked, in the order added, when a new first touch goes down (platform or
    // scripted). The first that answers true swallows the whole touch: its down, moves and up
    // never show in the touch state above, so neither the UI nor the game sees it, and other
    // fingers stay ignored until it lifts. Overlays drawn above everything (the desktop ad
    // stand-ins) use this to take the input while shown. An interceptor may remove itself.
    using InterceptorId = uint64_t;
    InterceptorId AddPointerInterceptor(std::function<bool(Vec2 bottomLeftPixels)> interceptor);
    void RemovePointerInterceptor(InterceptorId id);
    // A swallowed touch is down.
    bool IsSwallowing() const { return _swallowing; }

    // Scripted input.
    void QueueScripted(const ScriptedPointerEvent& event);
    // A straight drag from `from` to `to`: down at `startFrame`, one move per frame for `frames`
    // frames, up on the frame after the last move.
    void QueueDrag(uint64_t startFrame, Vec2 from, Vec2 to, int frames);
    size_t PendingScripted() const { return _scripted.size(); }
    void ClearScripted() { _scripted.clear(); }

    // Back to no touch, no key, no script, no hook, no interceptor (tests).
    void Reset();

private:
    Input() = default;
    static constexpr int64_t kScriptFinger = -0x5C41;  // an id no platform finger uses

    std::deque<ScriptedPointerEvent> _scripted;
    std::function<bool(Vec2)> _overUi;
    struct Interceptor {
        InterceptorId id;
        std::function<bool(Vec2)> fn;
    };
    std::vector<Interceptor> _interceptors;
    InterceptorId _nextInterceptor = 1;
    int64_t _swallowedFinger = 0;
    bool _swallowing = false;
    Vec2 _position;
    int64_t _finger = 0;
    bool _touching = false;
    bool _began = false;
    bool _ended = false;
    bool _backKeyDown = false;
    int _screenHeight = 960;
};

}  // namespace Engine
