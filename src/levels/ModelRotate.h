#pragma once
// Spins the model root about its own up axis while a level is played, and plays the model
// root's animation states: "none" at rest and while spinning, "success" (a joyful hop and turn)
// when the level is complete. The speed (radians per second) is set by the water gun through
// the level manager, so the model turns faster the farther the gun is pushed to a side.

#include "engine/animation/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "levels/LevelEnums.h"

class ModelRotate : public Engine::ComponentBase<ModelRotate> {
public:
    static constexpr const char* kStateNone = "none";
    static constexpr const char* kStateSuccess = "success";

    void SetState(EModelState state);
    void SetSpeed(float speed) { _speed = speed; }
    float Speed() const { return _speed; }
    bool IsRotating() const { return _startRotate; }

    // The model root's animation state machine (set in the scene).
    void SetModelAnim(Engine::Animator* animator);
    Engine::Animator* ModelAnim() const { return _modelAnim.Get(); }

    // One spin step of `deltaSeconds` (the frame step uses the frame's game time).
    void Spin(float deltaSeconds);

    void RemapReferences(const Engine::CloneMap& map) override { map.Remap(_modelAnim); }

protected:
    void Update() override;

private:
    void PlayAnim(const char* state);

    Engine::Ref<Engine::Animator> _modelAnim;
    float _speed = 0;
    bool _startRotate = false;
};
