#pragma once
// Tweens: a float or integer value driven from a start to an end over a duration, with easing
// and a start delay, handing every step's value to a callback and calling a completion callback
// once at the end. All tweens advance in TweenManager::Update, once per frame, by game time.
//
//   Engine::Tweens::Int(0, 250, 1.0f, [text](int v) { text->SetText(std::to_string(v)); });
//   auto fade = Engine::Tweens::Float(volume, 1.0f, 0.2f, [src](float v) { src->SetVolume(v); })
//                   .SetEase(Engine::Ease::Linear)
//                   .OnComplete([] { ... });
//   fade.Kill();            // stops where it stands: no further step, no completion
//   fade.Kill(true);        // jumps to the end value and completes now
//
// Timing: a tween created in a frame makes its first step in the next Update. Elapsed time that
// runs past the delay counts towards the duration, so a step that crosses the delay does not lose
// time. The last step always delivers the exact end value, then the completion runs once. A
// duration of 0 or less finishes in its first step after the delay.
//
// A tween can be tied to a scene object (SetTarget): once that object is destroyed the tween
// dies quietly, so a callback never reaches a destroyed widget. Main thread only.

#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace Engine {

class Object;
struct TweenState;

// Handle of a tween. Copies refer to the same tween; an empty or finished handle ignores every
// call.
class Tween {
public:
    Tween() = default;

    // Neither finished nor killed.
    bool IsActive() const;
    // Past its delay (it has made at least one step) and still active.
    bool IsPlaying() const;

    Tween& SetEase(Ease ease);
    // Seconds of game time before the first step.
    Tween& SetDelay(float seconds);
    // Replaces the completion callback.
    Tween& OnComplete(std::function<void()> callback);
    // Dies quietly once `target` is destroyed.
    Tween& SetTarget(const Object* target);

    // Without `complete`: stops now, no more steps and no completion. With it: one last step at
    // the end value, then the completion.
    void Kill(bool complete = false);

    explicit operator bool() const { return IsActive(); }

private:
    friend class TweenManager;
    explicit Tween(std::shared_ptr<TweenState> state) : _state(std::move(state)) {}
    std::shared_ptr<TweenState> _state;
};

namespace Tweens {
Tween Float(float from, float to, float duration, std::function<void(float)> onStep);
// Steps deliver the eased value rounded to the nearest integer.
Tween Int(int from, int to, float duration, std::function<void(int)> onStep);
// Drives a property from the value `getter` reads when the tween starts (after its delay) to
// `to`: a scroll view's position, a source's volume.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float to,
         float duration);
}  // namespace Tweens

}  // namespace Engine
