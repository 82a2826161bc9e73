#pragma once
// Plays the states of an AnimatorController on its object's transforms, advanced by game time in
// Update (or by hand with Advance). One layer (index 0).
//
//   auto* anim = gun->AddComponent<Engine::Animator>();
//   anim->SetController(controller);
//   anim->AddBehaviour("exit", std::make_shared<WaterGunAnimEvnt>());
//   anim->Play("exit");
//
// Play takes effect in the animator's next update: the current state is left (its behaviours'
// OnStateExit), the new one entered (OnStateEnter) and sampled from its start. Playing the
// state that is already current changes nothing unless a start time is given. When the object
// is enabled the animator starts over in the controller's default state.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/scene/Component.h"

namespace Engine {

class Animator : public ComponentBase<Animator> {
public:
    Animator() = default;
    Animator(const Animator& other);

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& Controller() const { return _controller; }

    // Unknown names are logged and ignored. `normalizedTime` (0..1 of the clip) restarts the
    // state at that point even when it is already current.
    void Play(std::string_view stateName, int layer = 0);
    void Play(std::string_view stateName, int layer, float normalizedTime);

    // Name of the current state ("" before the first update).
    const std::string& CurrentStateName() const { return _current; }
    bool IsInState(std::string_view name) const { return _current == name; }
    // Time in the current state as a fraction of its clip (grows past 1 for loops).
    float NormalizedTime() const;
    AnimatorStateInfo CurrentStateInfo() const;

    // Multiplies every state's own speed.
    float speed = 1;

    // Adds a behaviour to a state of this animator (besides those the controller names). Clones
    // of the animator share behaviours added this way; named ones are made anew per animator.
    void AddBehaviour(std::string_view stateName, std::shared_ptr<StateMachineBehaviour> b);
    template <class T>
    T* GetBehaviour() const {
        for (const auto& [state, list] : _added)
            for (const auto& b : list)
                if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }

    // One step of `deltaSeconds`: pending Play, time, state hand-over, pose.
    void Advance(float deltaSeconds);

protected:
    void OnEnable() override;
    void Update() override;

private:
    const AnimatorState* State(std::string_view name) const;
    std::vector<std::shared_ptr<StateMachineBehaviour>>& BehavioursOf(const AnimatorState& s);
    void Enter(const AnimatorState& s, float time);
    void Exit(const AnimatorState& s);
    void ApplyPose(const AnimatorState& s, float time);

    std::shared_ptr<const AnimatorController> _controller;
    std::string _current;
    float _time = 0;  // seconds in the current state
    std::string _pending;
    float _pendingTime = -1;  // < 0: from the start, unless it is the current state
    bool _hasPending = false;
    using BehaviourMap =
        std::map<std::string, std::vector<std::shared_ptr<StateMachineBehaviour>>, std::less<>>;
    BehaviourMap _added;  // by AddBehaviour
    BehaviourMap _live;   // per state once first needed: added ones plus the controller's
    std::set<std::string, std::less<>> _warnedPaths;
};

}  // namespace Engine
