#include "levels/gun/WaterDrop.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "framework/scheduler/Scheduler.h"
#include "levels/LevelPool.h"

WaterDrop::WaterDrop(const WaterDrop& other) : ComponentBase<WaterDrop>(other) {}

WaterDrop::~WaterDrop() {
    // A drop destroyed before its time is up must not be called back.
    Scheduler::Instance().RemoveTimer(EXTEND_CALLBACK(this, &WaterDrop::RecycleSelf));
}

void WaterDrop::OnEnable() {
    // Every hand-out replays the splash from its start.
    for (Engine::ParticleSystem* p :
         gameObject()->GetComponentsInChildren<Engine::ParticleSystem>()) {
        p->Clear();
        p->Play();
    }
    Scheduler::Instance().AddTimer(kLifeSeconds, false,
                                   EXTEND_CALLBACK(this, &WaterDrop::RecycleSelf));
}

void WaterDrop::OnDisable() {}

void WaterDrop::RecycleSelf() {
    LevelPool::Instance().RecycleObj(EPoolName::WaterDrop, gameObject());
}
