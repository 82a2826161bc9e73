#pragma once
// Turns its own rectangle slowly around the screen's normal and lets it breathe (a gentle scale
// pulse): the rays and the glow behind a prize. Runs on game time, only while active.

#include "engine/scene/Component.h"

class SpinningRays : public Engine::ComponentBase<SpinningRays> {
public:
    float degreesPerSecond = 30.0f;  // positive turns counter-clockwise
    float pulse = 0.0f;              // scale swing around 1 (0.05: from 0.95 to 1.05)
    float pulseSeconds = 2.0f;       // one breath

    float Angle() const { return _angle; }

protected:
    void Update() override;

private:
    float _angle = 0;
    float _time = 0;
};
