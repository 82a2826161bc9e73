/*
 * Runs tweens from creation to completion. The factories fill a shared TweenState and hand it to
 * Add, which keeps one reference in the manager's list and returns a handle holding another.
 * Update then adds the frame's time to each state, starts it once its delay has passed, delivers a
 * step and finishes it at full progress. Killing only marks the state dead; removal from the list
 * waits until no pass is walking it.
 */
#include "engine/tween/TweenManager.h"

#include <climits>
#include <cmath>

#include "engine/scene/Object.h"

namespace Engine {

struct TweenState {
    // Doubles hold every int exactly, so integer tweens lose nothing at their ends.
    double from = 0, to = 0;
    float duration = 0, delay = 0, elapsed = 0;
    Ease ease = Ease::Linear;
    bool integer = false;
    bool started = false;
    bool dead = false;
    std::function<float()> getter;  // start value read when the tween starts
    std::function<void(float)> floatStep;
    std::function<void(int)> intStep;
    std::function<void()> complete;
    std::shared_ptr<LifeToken> target;

    // The tween holds the life token rather than the object, so it can still ask after the object
    // is destroyed. A tween without a target never counts as gone.
    bool TargetGone() const { return target && !target->object; }

    void Start() {
        started = true;
        if (getter) from = getter();
    }
    // One step at progress p (0..1); the end value is exact.
    void Step(float p) {
        // At full progress `to` is used directly, since from + (to - from) can miss it by a
        // rounding error.
        const double e = p >= 1 ? 1.0 : Evaluate(ease, p);
        const double v = p >= 1 ? to : from + (to - from) * e;
        if (integer) {
            // Halves round away from zero: 0 to 10 at eased 0.25 gives 2.5, delivered as 3. The
            // clamp matters for overshooting curves near the int limits, where a plain cast would
            // be undefined.
            const double r = std::round(v);
            const int i = r >= INT_MAX ? INT_MAX : r <= INT_MIN ? INT_MIN : static_cast<int>(r);
            if (intStep) intStep(i);
        } else if (floatStep) {
            floatStep(static_cast<float>(v));
        }
    }
    void Finish() {
        // Marked dead first, so a completion that kills its own tween does nothing and cannot
        // complete it twice.
        dead = true;
        // Released before the call so a completion that starts a new tween does not keep this
        // one's captures alive.
        auto done = std::move(complete);
        // A moved-from std::function has an unspecified state, so it is emptied explicitly.
        complete = nullptr;
        if (done) done();
    }
};

// --- Tween handle -------------------------------------------------------------------------

bool Tween::IsActive() const {
    return _state && !_state->dead && !_state->TargetGone();
}

bool Tween::IsPlaying() const {
    return IsActive() && _state->started;
}

Tween& Tween::SetEase(Ease ease) {
    if (IsActive()) _state->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // The delay is fixed once the tween has started, because Update subtracts it from the elapsed
    // time at each step and a change would make progress jump.
    if (IsActive() && !_state->started) _state->delay = std::isfinite(seconds) ? seconds : 0;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (IsActive()) _state->complete = std::move(callback);
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    if (IsActive()) _state->target = target ? target->Life() : nullptr;
    return *this;
}

void Tween::Kill(bool complete) {
    if (!IsActive()) return;
    if (!complete) {
        _state->dead = true;
        return;
    }
    // A tween still waiting in its delay has not read its getter yet, so it starts here before the
    // last step.
    if (!_state->started) _state->Start();
    _state->Step(1);
    _state->Finish();
}

// --- Factories ----------------------------------------------------------------------------

namespace Tweens {

Tween Float(float from, float to, float duration, std::function<void(float)> onStep) {
    auto s = std::make_shared<TweenState>();
    s->from = from;
    s->to = to;
    s->duration = duration;
    s->floatStep = std::move(onStep);
    return TweenManager::Instance().Add(std::move(s));
}

Tween Int(int from, int to, float duration, std::function<void(int)> onStep) {
    auto s = std::make_shared<TweenState>();
    s->from = from;
    s->to = to;
    s->duration = duration;
    s->integer = true;
    s->intStep = std::move(onStep);
    return TweenManager::Instance().Add(std::move(s));
}

Tween To(std::function<float()> getter, std::function<void(float)> setter, float to,
         float duration) {
    auto s = std::make_shared<TweenState>();
    s->getter = std::move(getter);
    s->to = to;
    s->duration = duration;
    s->floatStep = std::move(setter);
    return TweenManager::Instance().Add(std::move(s));
}

}  // namespace Tweens

// --- Manager ------------------------------------------------------------------------------

TweenManager& TweenManager::Instance() {
    static TweenManager manager;
    return manager;
}

Tween TweenManager::Add(std::shared_ptr<TweenState> state) {
    // A NaN or infinite duration becomes 0, which finishes in the first step.
    if (!std::isfinite(state->duration)) state->duration = 0;
    _tweens.push_back(state);
    return Tween(std::move(state));
}

void TweenManager::Update(float dt) {
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    // Tweens started by callbacks during this pass are appended and wait for the next one.
    _updating = true;
    const size_t count = _tweens.size();
    for (size_t i = 0; i < count; ++i) {
        // This copy keeps the state alive and in place while callbacks run; one that adds a tween
        // may reallocate the list.
        std::shared_ptr<TweenState> s = _tweens[i];
        if (s->dead) continue;
        if (s->TargetGone()) {
            s->dead = true;
            continue;
        }
        s->elapsed += dt;
        if (s->elapsed < s->delay) continue;
        if (!s->started) s->Start();
        const float run = s->elapsed - s->delay;
        // With delay 0.2, duration 0.5 and elapsed 0.3, run is 0.1 and p is 0.2. The zero-duration
        // branch avoids a division by zero.
        const float p = s->duration > 0 ? std::min(run / s->duration, 1.0f) : 1.0f;
        s->Step(p);
        // The step callback may have killed the tween, with or without completion, so it must not
        // finish again.
        if (p >= 1 && !s->dead) s->Finish();
    }
    _updating = false;
    std::erase_if(_tweens, [](const std::shared_ptr<TweenState>& s) { return s->dead; });
}

// Killed tweens can remain listed until the next Update, so they are filtered out here.
size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    for (const auto& s : _tweens)
        if (!s->dead && !s->TargetGone()) ++n;
    return n;
}

void TweenManager::KillAll(bool complete) {
    // Completions may start new tweens; those survive this call.
    const std::vector<std::shared_ptr<TweenState>> running = _tweens;
    // Walks the copy because completions can append to the live list. Kill ignores tweens that an
    // earlier callback has already ended.
    for (const auto& s : running) Tween(s).Kill(complete);
    // Inside Update the list is still being walked; that pass drops the dead ones.
    if (!_updating)
        std::erase_if(_tweens, [](const std::shared_ptr<TweenState>& s) { return s->dead; });
}

}  // namespace Engine
