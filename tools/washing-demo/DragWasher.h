#pragma once
// The demo's water jet without a gun: while the pointer is down, every third frame of the drag
// casts a ray from the main camera through the pointer onto layer "LevelObj" and hands the hit to
// the washing world; the model turns about Y at a speed that follows the horizontal drag offset
// (pushed 35 % of the screen's width to a side: full speed). Releasing stops the jet and the turn.

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "levels/ModelRotate.h"

namespace WashingDemo {

class DragWasher : public Engine::ComponentBase<DragWasher> {
public:
    static constexpr int kShootInterval = 3;  // drag frames between two ray casts
    static constexpr float kScreenFactor = 0.7f;
    static constexpr float kMaxRotateSpeed = 1.2f;  // radians per second

    void SetModel(ModelRotate* model) { _model = model; }
    int RaysCast() const { return _raysCast; }
    int RaysHit() const { return _raysHit; }

protected:
    void Update() override;

private:
    void Shoot();
    void SetSpeed(float speed);

    Engine::Ref<ModelRotate> _model;
    float _downX = 0;
    bool _dragging = false;
    // Counts down the drag frames to the next cast; starts at 1, so a drag's first frame casts.
    int _shootCountdown = 1;
    int _raysCast = 0;
    int _raysHit = 0;
};

}  // namespace WashingDemo
