/*
 * Keeps a Bullet collision world in step with the enabled colliders and answers ray casts from it.
 * Enabling a collider builds its shape and body and registers them; disabling or destroying it
 * undoes that. Setters only mark the body dirty, and the next cast runs Sync first, which copies
 * changed shapes, poses, scales and layers into Bullet. The collider owns the body while the world
 * holds raw pointers to it, so a body must leave the world before it is freed.
 */
#include "engine/physics/PhysicsWorld.h"

#include <cmath>

#include "engine/scene/GameObject.h"

namespace Engine {

namespace {

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Collision filter group of a layer: bit n for layer n (Bullet keeps groups in a signed int).
int GroupOfLayer(int layer) {
    return static_cast<int>(Layers::MaskOf(layer));
}

// Closest hit, ignoring objects whose group is 0 (degenerate scale) whatever the mask says.
struct ClosestHit : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    // Replaces Bullet's two-way filter: only the object's group against the ray's mask counts, so
    // a group of 0 can't match.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return (proxy->m_collisionFilterGroup & m_collisionFilterMask) != 0;
    }
};

}  // namespace

PhysicsWorld& PhysicsWorld::Instance() {
    static PhysicsWorld world;
    return world;
}

PhysicsWorld::PhysicsWorld() : _dispatcher(&_config), _world(&_dispatcher, &_broadphase, &_config) {
    // Static objects only: AABBs are refreshed one by one when a transform changes.
    _world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : _colliders) _world.removeCollisionObject(&c->_body->object);
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider._body) return;
    std::unique_ptr<btCollisionShape> shape = collider.BuildShape();
    // Without a shape the collider stays unregistered, and a later Add can try again.
    if (!shape) return;
    auto body = std::make_unique<Collider::Body>();
    body->shape = std::move(shape);
    body->object.setCollisionShape(body->shape.get());
    body->object.setUserPointer(&collider);
    body->object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    collider._body = std::move(body);
    // Group 0 hides the object from casts until SyncOne has given it a pose and its layer's group.
    _world.addCollisionObject(&collider._body->object, 0, -1);
    _colliders.push_back(&collider);
    SyncOne(collider);
}

void PhysicsWorld::Remove(Collider& collider) {
    if (!collider._body) return;
    // Bullet points into the body, so the object is taken out before the reset frees it.
    _world.removeCollisionObject(&collider._body->object);
    std::erase(_colliders, &collider);
    collider._body.reset();
}

void PhysicsWorld::Sync() {
    for (Collider* c : _colliders) SyncOne(*c);
}

void PhysicsWorld::SyncOne(Collider& collider) {
    Collider::Body& body = *collider._body;
    const Transform& t = *collider.transform();
    const int layer = collider.gameObject()->Layer();
    // The transform's version number stands in for comparing poses, so an unchanged collider costs
    // only a few comparisons per cast.
    const bool moved = !body.poseKnown || t.Version() != body.transformVersion;
    if (!moved && !body.shapeDirty && layer == body.layer) return;

    if (body.shapeDirty) {
        if (std::unique_ptr<btCollisionShape> shape = collider.BuildShape()) {
            // The assignment frees the old shape, so the object must be pointed at the new one
            // right away.
            body.shape = std::move(shape);
            body.object.setCollisionShape(body.shape.get());
        }
        body.shapeDirty = false;
    }
    const Vec3 scale = t.LossyScale();
    body.degenerate = !Finite(scale) || std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f ||
                      std::fabs(scale.z) < 1e-6f;
    // BuildShape returns an unscaled shape, so scale is applied after any rebuild, and before the
    // bounds are computed below.
    if (!body.degenerate) collider.ApplyScale(*body.shape, scale);

    const Quat r = t.Rotation();
    btTransform pose;
    // The centre offset goes into the body's origin, already scaled and rotated by the transform;
    // the shape itself stays centred on zero.
    pose.setOrigin(ToBt(t.TransformPoint(collider._center)));
    pose.setRotation(btQuaternion(r.x, r.y, r.z, r.w));
    body.object.setWorldTransform(pose);

    body.layer = layer;
    if (btBroadphaseProxy* proxy = body.object.getBroadphaseHandle())
        proxy->m_collisionFilterGroup = body.degenerate ? 0 : GroupOfLayer(layer);
    // Automatic bounds updates are off, so without this call the broadphase would test rays
    // against the old box.
    if (!body.degenerate) _world.updateSingleAabb(&body.object);
    body.transformVersion = t.Version();
    body.poseKnown = true;
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                           RaycastHit& hit) {
    // Written as a negated comparison so that a NaN distance is refused too.
    if (!Finite(origin) || !Finite(direction) || !(maxDistance > 0) || layerMask == 0) return false;
    const Vec3 dir = direction.Normalized();
    if (dir.SqrLength() == 0) return false;
    // Cutting an infinite distance here also keeps the ray's end point finite.
    const float length = std::min(maxDistance, Physics::MaxRayLength);

    Sync();
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * length);
    ClosestHit cb(from, to);
    cb.m_collisionFilterMask = static_cast<int>(layerMask);
    _world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;

    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = FromBt(cb.m_hitNormalWorld).Normalized();
    // The fraction runs from 0 to 1 along the ray and dir has unit length, so 0.25 of a 40 unit
    // ray is 10 units.
    hit.distance = cb.m_closestHitFraction * length;
    hit.collider = static_cast<Collider*>(cb.m_collisionObject->getUserPointer());
    return true;
}

// --- Collider -----------------------------------------------------------------------------

Collider::Collider() = default;

Collider::Collider(const Collider& other) : Component(other), _center(other._center) {}

Collider::~Collider() {
    // The check leaves the world alone when OnDisable has already removed this collider.
    if (_body) PhysicsWorld::Instance().Remove(*this);
}

void Collider::SetCenter(Vec3 center) {
    _center = center;
    MarkShapeDirty();
}

void Collider::OnEnable() {
    PhysicsWorld::Instance().Add(*this);
}

void Collider::OnDisable() {
    PhysicsWorld::Instance().Remove(*this);
}

void Collider::ApplyScale(btCollisionShape& shape, Vec3 s) const {
    // Mirroring doesn't change a shape that is symmetric about its centre, so a scale of (-2, 1,
    // 1) is applied as (2, 1, 1).
    shape.setLocalScaling(btVector3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)));
}

void Collider::MarkShapeDirty() {
    // An unregistered collider needs no mark, because Add builds its shape from the current
    // settings.
    if (_body) {
        _body->shapeDirty = true;
        _body->poseKnown = false;
    }
}

// --- Queries ------------------------------------------------------------------------------

GameObject* RaycastHit::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
    return collider ? collider->transform() : nullptr;
}

namespace Physics {
bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, RaycastHit& hit) {
    return PhysicsWorld::Instance().Raycast(origin, direction, maxDistance, layerMask, hit);
}
size_t ColliderCount() {
    return PhysicsWorld::Instance().Count();
}
}  // namespace Physics

}  // namespace Engine
