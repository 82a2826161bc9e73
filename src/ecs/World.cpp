/*
 * Drives the systems in list order each frame, completing each one's earlier job handle before its
 * update; teardown runs the list backwards.
 */
#include "ecs/World.h"

namespace Ecs {

EntityManager& SystemBase::GetEntityManager() const {
    return _world->GetEntityManager();
}

float SystemBase::DeltaTime() const {
    return _world->DeltaTime();
}

World::World() = default;

World::~World() {
    // Job work ends before OnDestroy runs and the systems are freed.
    _entityManager.CompleteAllJobs();
    for (auto it = _systems.rbegin(); it != _systems.rend(); ++it) (*it)->OnDestroy();
    _systems.clear();
}

World& World::DefaultWorld() {
    static World world;
    return world;
}

void World::Update(float deltaTime) {
    _deltaTime = deltaTime;
    for (auto& s : _systems) {
        // Last frame's leftovers finish before the system runs again.
        s->Dependency.Complete();
        // Checked after Complete(), so a disabled system's leftover job is still finished.
        if (!s->Enabled) continue;
        s->OnUpdate();
    }
}

void World::CompleteAllJobs() {
    _entityManager.CompleteAllJobs();
    for (auto& s : _systems) s->Dependency.Complete();
}

}  // namespace Ecs
