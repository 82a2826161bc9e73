/*
 * Switches the model between rest, spin and success. SetState sets the spin flag and the animation
 * together, and each Update hands the frame time to Spin, which turns the model only while the
 * flag is set.
 */
#include "levels/ModelRotate.h"

#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/time/GameClock.h"

namespace {
// Degrees per radian, as a 32-bit float.
constexpr float kRadToDeg = 57.29578f;
}  // namespace

void ModelRotate::SetModelAnim(Engine::Animator* animator) {
    _modelAnim = animator;
}

void ModelRotate::SetState(EModelState state) {
    switch (state) {
        case EModelState::Idle:
            _startRotate = false;
            transform()->SetLocalRotation(Engine::Quat::Identity());
            PlayAnim(kStateNone);
            break;
        case EModelState::Rotate:
            // Unlike the other two states, this one keeps the current rotation.
            _startRotate = true;
            PlayAnim(kStateNone);
            break;
        case EModelState::Success:
            _startRotate = false;
            transform()->SetLocalRotation(Engine::Quat::Identity());
            PlayAnim(kStateSuccess);
            break;
    }
}

void ModelRotate::PlayAnim(const char* state) {
    if (Engine::Animator* anim = _modelAnim.Get()) anim->Play(state);
}

void ModelRotate::Spin(float deltaSeconds) {
    if (!_startRotate) return;
    Engine::Transform* t = transform();
    // The speed is in radians but AngleAxis gets degrees: speed 1 over 0.5 s gives about 28.6.
    t->SetLocalRotation(
        t->LocalRotation() *
        Engine::Quat::AngleAxis(deltaSeconds * _speed * kRadToDeg, Engine::Vec3::Up()));
}

void ModelRotate::Update() {
    Spin(Engine::GameClock::DeltaTime());
}
