/*
 * Advances a rotation and an optional sine pulse by each frame's delta time.
 */
#include "ui/widgets/SpinningRays.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/GameClock.h"

void SpinningRays::Update() {
    const float dt = Engine::GameClock::DeltaTime();
    _angle = std::fmod(_angle + degreesPerSecond * dt, 360.0f);
    _time += dt;
    Engine::Transform* t = transform();
    if (!t) return;
    t->SetLocalEulerAngles({0, 0, _angle});
    if (pulse != 0.0f && pulseSeconds > 0.0f) {
        // With pulse 0.05 and pulseSeconds 2, the scale peaks at 1.05 after half a second.
        const float s = 1.0f + pulse * std::sin(_time * 6.2831853f / pulseSeconds);
        t->SetLocalScale({s, s, 1});
    }
}
