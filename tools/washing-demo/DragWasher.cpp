/*
 * Turns pointer input into a turning speed and, on some drag frames, a ray at the model. Update
 * passes the speed to the model and the washing world alike through SetSpeed, and Shoot reports a
 * hit or a miss to the washing world. No hit data is sent between casts; releasing the pointer
 * sends a miss and speed 0.
 */
#include "DragWasher.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "levels/ModelRotate.h"
#include "washing/flux/FluxHandler.h"

namespace WashingDemo {

using GameLogic::Flux::FluxHandler;

void DragWasher::Update() {
    const Engine::Input& input = Engine::Input::Instance();
    if (input.IsDown()) {
        _downX = input.Position().x;
        _dragging = true;
    }
    if (_dragging && input.IsMove()) {
        const Engine::Camera* camera = Engine::Camera::Main();
        const float halfRange = 0.5f * kScreenFactor * (camera ? camera->PixelWidth() : 1);
        // With a camera 1000 pixels wide halfRange is 350, so a drag of 175 gives 0.5 * 1.2 = 0.6
        // radians per second.
        const float dx = std::clamp(input.Position().x - _downX, -halfRange, halfRange);
        SetSpeed(dx / halfRange * kMaxRotateSpeed);
        // The count carries over between drags: one that stops with 2 left makes the next drag
        // cast on its second frame.
        if (--_shootCountdown <= 0) {
            Shoot();
            _shootCountdown = kShootInterval;
        }
    }
    if (input.IsUp()) {
        _dragging = false;
        SetSpeed(0);
        if (FluxHandler* flux = FluxHandler::Instance()) flux->SetHitData(false, {});
    }
}

void DragWasher::Shoot() {
    FluxHandler* flux = FluxHandler::Instance();
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!flux || !camera) return;
    const Engine::Ray ray = camera->ScreenPointToRay(Engine::Input::Instance().Position());
    Engine::RaycastHit hit;
    ++_raysCast;
    if (Engine::Physics::Raycast(ray.origin, ray.direction, 100.0f,
                                 Engine::Layers::MaskOf(Engine::Layers::LevelObj), hit)) {
        ++_raysHit;
        flux->SetHitData(true, hit.point);
    } else {
        // A miss is reported too, so the last hit point does not stay in force.
        flux->SetHitData(false, {});
    }
}

void DragWasher::SetSpeed(float speed) {
    if (ModelRotate* model = _model.Get()) model->SetSpeed(speed);
    if (FluxHandler* flux = FluxHandler::Instance()) flux->SetRotateSpeed(speed);
}

}  // namespace WashingDemo
