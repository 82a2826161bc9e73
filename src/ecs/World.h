#pragma once
// A world: one entity manager, its systems in one fixed order, and the frame's time step.
//
// Systems run in the order they were added; the owner of a world adds them all in one place
// (for the washing world: motion, cleaning, point loading, spawning), so the frame's order can
// be read off a single function. Update() runs every enabled system once.

#include <memory>
#include <typeindex>
#include <vector>

#include "ecs/BlobAssetStore.h"
#include "ecs/EntityManager.h"
#include "ecs/System.h"

namespace Ecs {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The app's default world (created on first use, lives until the process ends).
    static World& DefaultWorld();

    EntityManager& GetEntityManager() { return _entityManager; }
    // Memory blocks that live as long as the world (records referenced by components).
    BlobAssetStore& Blobs() { return _blobs; }

    // Creates a system of type S at the end of the update order.
    template <class S, class... Args>
    S& AddSystem(Args&&... args) {
        auto system = std::make_unique<S>(std::forward<Args>(args)...);
        S& ref = *system;
        system->_world = this;
        _systems.push_back(std::move(system));
        static_cast<SystemBase&>(ref).OnCreate();
        return ref;
    }
    template <class S>
    S* GetExistingSystem() const {
        for (const auto& s : _systems)
            if (auto* typed = dynamic_cast<S*>(s.get())) return typed;
        return nullptr;
    }
    const std::vector<std::unique_ptr<SystemBase>>& Systems() const { return _systems; }

    // One frame: every enabled system in order, with `deltaTime` as the frame's time step.
    void Update(float deltaTime);
    float DeltaTime() const { return _deltaTime; }
    // Waits for all work the systems left running.
    void CompleteAllJobs();

private:
    BlobAssetStore _blobs;
    EntityManager _entityManager;
    std::vector<std::unique_ptr<SystemBase>> _systems;
    float _deltaTime = 0;
};

}  // namespace Ecs
