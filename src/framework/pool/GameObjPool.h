#pragma once
// A pool of clones of one scene object template. Objects not in use are parked under the shared
// container "/GameObjPool/Container", which is inactive, so they are hidden without being
// switched off one by one. The pool never refuses and never destroys an object: it grows to the
// largest number of objects that were out at one time. Main thread only.
//
//     auto splashes = Extend::Pool::GameObjPool::CreateFromResourceObj(splashTemplate, 20);
//     Engine::GameObject* splash = splashes->Spawn(true);   // now at the scene root, visible
//     ...
//     splashes->Recycle(splash);                            // hidden again
//
// The pool keeps weak references: an object destroyed while it is parked is skipped.

#include <memory>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace Extend::Pool {

class GameObjPool {
public:
    // `temp` (a stored template, used as it is) is cloned until the pool holds `maxCount`.
    static std::unique_ptr<GameObjPool> CreateFromResourceObj(Engine::GameObject* temp,
                                                              int maxCount);
    // Without `isExistObj`, `temp` is first cloned into the container and the clone becomes the
    // template. Without `alwaysKeepTemplete`, the template itself moves into the container and is
    // the first pooled object. Then clones are made until the pool holds `maxCount`.
    static std::unique_ptr<GameObjPool> CreateFromTemplete(Engine::GameObject* temp, int maxCount,
                                                           bool isExistObj,
                                                           bool alwaysKeepTemplete);

    // Hands out the last returned object (a new clone when the pool is empty), moved to the
    // scene root. A parked object that was destroyed meanwhile is replaced by a new clone when
    // `createIfEmpty` is set; otherwise the result is null.
    Engine::GameObject* Spawn(bool createIfEmpty);
    // Parks `obj` at (-10000, 0, 0) under the container; false for null. A full pool raises its
    // capacity by one and logs it.
    bool Recycle(Engine::GameObject* obj);

    int MaxCount() const { return mMaxCount; }
    // Objects parked and ready to hand out.
    int Count() const { return static_cast<int>(mPool.size()); }
    Engine::GameObject* Templete() const { return mTemplete.Get(); }

    // The shared parking place, set up in the active scene on first use (and again if that
    // scene's container has been destroyed). The app never switches scenes, so the container
    // lives for the whole run.
    static Engine::Transform* PoolContainer();

private:
    GameObjPool() = default;
    Engine::GameObject* CreateClone();
    void FillTo(int count);

    std::vector<Engine::Ref<Engine::GameObject>> mPool;  // top = back
    int mMaxCount = 0;
    Engine::Ref<Engine::GameObject> mTemplete;
};

}  // namespace Extend::Pool
