/*
 * Turns the end of the animator's "exit" state into the message that makes WaterGun reset its
 * pose. Leaving another state, such as "enter", sends nothing. Register supplies the factory that
 * builds the behaviour by name.
 */
#include "levels/gun/WaterGunAnimEvnt.h"

#include <memory>

#include "framework/message/MessageCenter.h"
#include "framework/message/MessageID.h"

void WaterGunAnimEvnt::OnStateExit(Engine::Animator&, const Engine::AnimatorStateInfo& stateInfo,
                                   int) {
    if (stateInfo.IsName(exitName)) MessageCenter::SendMessage(MessageID::WATER_GUN_EXIT_COMPLETE);
}

void WaterGunAnimEvnt::Register() {
    Engine::StateMachineBehaviours::Register("WaterGunAnimEvnt",
                                             [] { return std::make_shared<WaterGunAnimEvnt>(); });
}
