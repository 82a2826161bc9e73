#pragma once
// Attached to the gun animator's states: when the hide animation's state "exit" is left (the
// gun is out of sight), it tells the gun to return to its rest pose with
// "WATER_GUN_EXIT_COMPLETE".

#include "engine/animation/StateMachineBehaviour.h"

class WaterGunAnimEvnt : public Engine::StateMachineBehaviour {
public:
    static constexpr const char* exitName = "exit";

    void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;

    // Makes the behaviour known by name to animator controllers read from templates.
    static void Register();
};
