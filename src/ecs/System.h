#pragma once
// Systems: behaviour that runs once per frame over the world's entities.
//
// A system has an on/off switch (`Enabled`; a disabled system is skipped), is created by its
// world (OnCreate), updated in the world's fixed order (OnUpdate) and destroyed with it
// (OnDestroy). `Dependency` is the handle of the work the last update left running; the world
// completes it before the next frame's updates, and component tracking makes later jobs and
// main-thread access wait for it as needed.

#include "ecs/Job.h"

namespace Ecs {

class World;
class EntityManager;

class SystemBase {
public:
    virtual ~SystemBase() = default;

    bool Enabled = true;
    JobHandle Dependency;

    World& GetWorld() const { return *_world; }
    EntityManager& GetEntityManager() const;
    // The time step of the current frame, seconds.
    float DeltaTime() const;

protected:
    virtual void OnCreate() {}
    virtual void OnUpdate() = 0;
    virtual void OnDestroy() {}

private:
    friend class World;
    World* _world = nullptr;
};

}  // namespace Ecs
