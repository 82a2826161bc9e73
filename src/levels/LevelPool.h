#pragma once
// Pools of short-lived effects, by name. The only pool holds the water splashes shown where the
// jet hits the model: 20 clones of "Prefabs/Water/Water_Hit" made in advance, handed out active
// at the scene root, and returned by the splash itself when it is done.

#include <map>
#include <memory>

#include "framework/pool/GameObjPool.h"
#include "framework/singleton/Singleton.h"
#include "levels/LevelEnums.h"

class LevelPool : public Singleton<LevelPool> {
public:
    static constexpr int kWaterDropCount = 20;

    LevelPool() = default;

    // Builds the pools (again, when called again: tests with a new scene).
    void Initialize() override;

    // An object of that pool, active and detached from any parent; null when the pool does not
    // exist (its template is missing).
    Engine::GameObject* SpawnObj(EPoolName poolName);
    // Returns `go` to that pool.
    void RecycleObj(EPoolName poolName, Engine::GameObject* go);

    // The pool itself, or null (tests, debug overlays).
    Extend::Pool::GameObjPool* Pool(EPoolName poolName) const;

private:
    std::map<EPoolName, std::unique_ptr<Extend::Pool::GameObjPool>> _effectPool;
};
