/*
 * Hands out clones of a template object and takes them back, parking idle ones under one inactive
 * container shared by all pools. Both factories set the template and capacity, then fill the pool
 * with clones. A spawn pops the top parked object, or makes a clone if there is none, and moves it
 * to the scene root; recycling moves it back under the container and pushes it on top. Template,
 * container and parked objects are held by weak references, so each is checked for null before
 * use.
 */
#include "framework/pool/GameObjPool.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"

namespace Extend::Pool {

namespace {
Engine::Ref<Engine::GameObject>& ContainerRef() {
    static Engine::Ref<Engine::GameObject> container;
    return container;
}

const Engine::Vec3 kParkedPosition{-10000.0f, 0.0f, 0.0f};
}  // namespace

Engine::Transform* GameObjPool::PoolContainer() {
    Engine::Ref<Engine::GameObject>& container = ContainerRef();
    if (Engine::GameObject* existing = container.Get()) return existing->transform();

    Engine::Scene* scene = Engine::Scene::Active();
    if (!scene) {
        Engine::Log::Error("GameObjPool: no active scene for the pool container");
        return nullptr;
    }
    // A root or container already in the scene is adopted, so only the missing part of the pair is
    // created.
    Engine::GameObject* root = scene->Find("/GameObjPool");
    Engine::Transform* child = root ? root->transform()->Find("Container") : nullptr;
    if (!child) {
        if (!root) root = Engine::GameObject::Create("GameObjPool", nullptr, scene);
        Engine::GameObject* created = Engine::GameObject::Create("Container", root->transform());
        created->SetActive(false);
        child = created->transform();
    }
    container = child->gameObject();
    return child;
}

std::unique_ptr<GameObjPool> GameObjPool::CreateFromResourceObj(Engine::GameObject* temp,
                                                                int maxCount) {
    std::unique_ptr<GameObjPool> pool(new GameObjPool());
    pool->mTemplete = temp;
    pool->mMaxCount = maxCount;
    pool->FillTo(maxCount);
    return pool;
}

std::unique_ptr<GameObjPool> GameObjPool::CreateFromTemplete(Engine::GameObject* temp, int maxCount,
                                                             bool isExistObj,
                                                             bool alwaysKeepTemplete) {
    std::unique_ptr<GameObjPool> pool(new GameObjPool());
    pool->mMaxCount = maxCount;
    Engine::Transform* container = PoolContainer();
    Engine::GameObject* templ = temp;
    // With no container to clone into, the caller's own object serves as the template.
    if (temp && !isExistObj && container)
        templ = container->gameObject()->GetScene()->Instantiate(*temp, container);
    pool->mTemplete = templ;
    // The parked template counts towards the total: with a maxCount of 20, FillTo then adds 19
    // clones.
    if (templ && !alwaysKeepTemplete && container) {
        templ->transform()->SetParent(container);
        pool->mPool.emplace_back(templ);
    }
    pool->FillTo(maxCount);
    return pool;
}

void GameObjPool::FillTo(int count) {
    // The cast keeps the comparison signed, so a negative count adds nothing instead of turning
    // into a huge unsigned number.
    while (static_cast<int>(mPool.size()) < count) {
        Engine::GameObject* clone = CreateClone();
        // A failed clone adds no entry, so going on would repeat this loop forever.
        if (!clone) return;
        mPool.emplace_back(clone);
    }
}

Engine::GameObject* GameObjPool::CreateClone() {
    Engine::GameObject* templ = mTemplete.Get();
    Engine::Transform* container = PoolContainer();
    if (!templ || !container) {
        Engine::Log::Error("GameObjPool: cannot clone, the template or the container is gone");
        return nullptr;
    }
    Engine::GameObject* clone = container->gameObject()->GetScene()->Instantiate(*templ, container);
    clone->SetActive(true);  // still hidden: the container is inactive
    return clone;
}

Engine::GameObject* GameObjPool::Spawn(bool createIfEmpty) {
    Engine::GameObject* obj = nullptr;
    if (mPool.empty()) {
        obj = CreateClone();
    } else {
        obj = mPool.back().Get();
        mPool.pop_back();
        // An object marked for destruction may still be reachable through its reference, so it is
        // treated as already gone.
        if (obj && obj->IsPendingDestroy()) obj = nullptr;
        if (!obj && createIfEmpty) obj = CreateClone();
    }
    if (obj) obj->transform()->SetParent(nullptr);
    return obj;
}

bool GameObjPool::Recycle(Engine::GameObject* obj) {
    if (!obj) return false;
    // Raised before the push: with 20 parked and a capacity of 20, the capacity becomes 21 and the
    // push then fills it. A capacity of zero or less is never raised.
    if (static_cast<int>(mPool.size()) >= mMaxCount && mMaxCount > 0) {
        ++mMaxCount;
        Engine::GameObject* templ = mTemplete.Get();
        Engine::Log::Info("increase " + (templ ? templ->Name() : std::string()) +
                          " pool count to :" + std::to_string(mMaxCount));
    }
    if (Engine::Transform* container = PoolContainer()) obj->transform()->SetParent(container);
    obj->transform()->SetPosition(kParkedPosition);
    mPool.emplace_back(obj);
    return true;
}

}  // namespace Extend::Pool
