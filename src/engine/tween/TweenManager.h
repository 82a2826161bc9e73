#pragma once
// Owns every running tween and advances them. The frame loop calls Update once per frame with
// the frame's game delta (AttachTo does that for an app host, at the start of the frame, before
// the scene's components run). Main thread only.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace Engine {

class AppHost;

class TweenManager {
public:
    static TweenManager& Instance();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Advances every tween that existed before this call by `deltaSeconds` (negative or
    // non-finite deltas count as 0). Callbacks may start and kill tweens.
    void Update(float deltaSeconds);
    size_t ActiveCount() const;
    // Kills every tween (see Tween::Kill).
    void KillAll(bool complete = false);

    // Registers Update(GameClock::DeltaTime()) as a frame-start hook of `host` (once per host;
    // AppHost::Open does it for every program with a window).
    static void AttachTo(AppHost& host);

private:
    friend class Tween;
    friend Tween Tweens::Float(float, float, float, std::function<void(float)>);
    friend Tween Tweens::Int(int, int, float, std::function<void(int)>);
    friend Tween Tweens::To(std::function<float()>, std::function<void(float)>, float, float);

    TweenManager() = default;
    Tween Add(std::shared_ptr<TweenState> state);

    std::vector<std::shared_ptr<TweenState>> _tweens;
    bool _updating = false;
};

}  // namespace Engine
