/*
 * Builds the splash pool from a stored template, then lends and takes back its objects by pool
 * name. Before Initialize, or when the template is missing, SpawnObj gives null and RecycleObj
 * does nothing.
 */
#include "levels/LevelPool.h"

#include "engine/log/Log.h"
#include "engine/templates/TemplateStore.h"
#include "levels/LevelConst.h"

void LevelPool::Initialize() {
    _effectPool.clear();
    // The template store keeps the tree; the pool clones it and never changes it.
    const Engine::GameObject* splash = Engine::TemplateStore::Instance().Load(Const::WaterHitPath);
    if (!splash) return;  // logged by the template store
    _effectPool[EPoolName::WaterDrop] = Extend::Pool::GameObjPool::CreateFromResourceObj(
        const_cast<Engine::GameObject*>(splash), kWaterDropCount);
}

Extend::Pool::GameObjPool* LevelPool::Pool(EPoolName poolName) const {
    auto it = _effectPool.find(poolName);
    return it == _effectPool.end() ? nullptr : it->second.get();
}

Engine::GameObject* LevelPool::SpawnObj(EPoolName poolName) {
    Extend::Pool::GameObjPool* pool = Pool(poolName);
    if (!pool) return nullptr;
    Engine::GameObject* go = pool->Spawn(true);
    // Becoming active is what makes WaterDrop replay its particles and start the timer that
    // returns it to the pool.
    if (go) go->SetActive(true);
    return go;
}

void LevelPool::RecycleObj(EPoolName poolName, Engine::GameObject* go) {
    if (Extend::Pool::GameObjPool* pool = Pool(poolName)) pool->Recycle(go);
}
