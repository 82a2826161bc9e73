/*
 * Turns finger events, live or replayed from a frame-sorted script queue, into the state of one
 * touch plus edge flags that last until the next BeginFrame. A press is offered to the
 * interceptors first and ends up either swallowed or touching. FingerDown refuses further presses
 * while one of the two is set, and later moves and lifts count only for the finger id recorded at
 * the press.
 */
#include "engine/input/Input.h"

namespace Engine {

Input& Input::Instance() {
    static Input input;
    return input;
}

// The flags are cleared before the replay because replayed events set them again. Overdue events
// are replayed too: with a Down at 10 and an Up at 11, a first call for frame 12 reports both
// edges at once.
void Input::BeginFrame(uint64_t frame) {
    _began = false;
    _ended = false;
    _backKeyDown = false;
    while (!_scripted.empty() && _scripted.front().frame <= frame) {
        // Copied and popped before dispatch, since FingerDown runs interceptors, which may
        // themselves change the queue.
        ScriptedPointerEvent e = _scripted.front();
        _scripted.pop_front();
        switch (e.phase) {
            case PointerPhase::Down:
                FingerDown(kScriptFinger, e.position);
                break;
            case PointerPhase::Move:
                FingerMove(kScriptFinger, e.position);
                break;
            case PointerPhase::Up:
                FingerUp(kScriptFinger, e.position);
                break;
        }
    }
}

void Input::FingerDown(int64_t fingerId, Vec2 position) {
    if (_touching || _swallowing) return;  // only the first finger counts
    // A copy: an interceptor may add or remove interceptors while it runs.
    const std::vector<Interceptor> interceptors = _interceptors;
    for (const Interceptor& i : interceptors) {
        if (i.fn && i.fn(position)) {
            _swallowing = true;
            _swallowedFinger = fingerId;
            return;
        }
    }
    _touching = true;
    _began = true;
    _finger = fingerId;
    _position = position;
}

void Input::FingerMove(int64_t fingerId, Vec2 position) {
    if (_touching && fingerId == _finger) _position = position;
}

void Input::FingerUp(int64_t fingerId, Vec2 position) {
    if (_swallowing && fingerId == _swallowedFinger) {
        _swallowing = false;
        // Returns without setting _ended, so the lift of a swallowed touch is not reported.
        return;
    }
    if (!_touching || fingerId != _finger) return;
    _touching = false;
    _ended = true;
    _position = position;
}

// No position comes with a cancel, so the last known one stays readable for the frame that reports
// the end.
void Input::CancelTouches() {
    _swallowing = false;
    if (!_touching) return;
    _touching = false;
    _ended = true;
}

Input::InterceptorId Input::AddPointerInterceptor(std::function<bool(Vec2)> interceptor) {
    const InterceptorId id = _nextInterceptor++;
    _interceptors.push_back({id, std::move(interceptor)});
    return id;
}

void Input::RemovePointerInterceptor(InterceptorId id) {
    std::erase_if(_interceptors, [id](const Interceptor& i) { return i.id == id; });
}

void Input::QueueScripted(const ScriptedPointerEvent& event) {
    // Kept sorted by frame; events of one frame stay in the order queued.
    auto it = _scripted.end();
    while (it != _scripted.begin() && (it - 1)->frame > event.frame) --it;
    _scripted.insert(it, event);
}

// With startFrame 10 and frames 4: Down at 10, moves at 11 to 14 with t = 0.25, 0.5, 0.75 and 1,
// Up at 15. A count below 1 is raised to 1, which also keeps the division valid.
void Input::QueueDrag(uint64_t startFrame, Vec2 from, Vec2 to, int frames) {
    if (frames < 1) frames = 1;
    QueueScripted({startFrame, PointerPhase::Down, from});
    for (int i = 1; i <= frames; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(frames);
        QueueScripted(
            {startFrame + static_cast<uint64_t>(i), PointerPhase::Move, from + (to - from) * t});
    }
    QueueScripted({startFrame + static_cast<uint64_t>(frames) + 1, PointerPhase::Up, to});
}

// _nextInterceptor is not rewound, so an id handed out before the reset cannot remove an
// interceptor added after it.
void Input::Reset() {
    _scripted.clear();
    _overUi = nullptr;
    _interceptors.clear();
    _swallowing = false;
    _swallowedFinger = 0;
    _position = {};
    _finger = 0;
    _touching = _began = _ended = _backKeyDown = false;
}

}  // namespace Engine
