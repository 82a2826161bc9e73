#pragma once
// The Bullet collision world behind Physics::Raycast (internal to src/engine/physics: this header
// includes Bullet). One world for the process; colliders join it from OnEnable and leave it from
// OnDisable or their destructor. There is no dynamics world: nothing moves by itself, so object
// poses are copied from the transforms lazily, before each query.

#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace Engine {

struct Collider::Body {
    std::unique_ptr<btCollisionShape> shape;
    btCollisionObject object;
    uint64_t transformVersion = 0;
    bool poseKnown = false;
    bool shapeDirty = false;
    bool degenerate = false;  // a zero scale axis: kept out of every query
    int layer = -1;
};

class PhysicsWorld {
public:
    static PhysicsWorld& Instance();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Add(Collider& collider);
    void Remove(Collider& collider);
    size_t Count() const { return _colliders.size(); }

    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                 RaycastHit& hit);

private:
    PhysicsWorld();
    ~PhysicsWorld();
    // Copies pose, scale and layer of every changed collider into Bullet.
    void Sync();
    void SyncOne(Collider& collider);

    btDefaultCollisionConfiguration _config;
    btCollisionDispatcher _dispatcher;
    btDbvtBroadphase _broadphase;
    btCollisionWorld _world;
    std::vector<Collider*> _colliders;
};

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

}  // namespace Engine
