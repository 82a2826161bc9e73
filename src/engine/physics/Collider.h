#pragma once
// Colliders: shapes that physics ray casts can hit. A collider takes part in casts while it is
// enabled and its object is active in a scene; it follows its object's world pose (position,
// rotation and scale) and its object's layer, both picked up lazily before each cast.
//
// Scale: the object's lossy scale is applied to the shape. Boxes and meshes take non-uniform
// scale; a sphere uses the largest axis. A skewed parent chain (non-uniform scale above a
// rotation) cannot be represented exactly and is approximated by the lossy scale. A zero scale
// on any axis makes the collider unhittable until it changes.

#include <memory>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

class btCollisionShape;

namespace Engine {

class PhysicsWorld;

class Collider : public Component {
public:
    Collider();
    // A copy takes the settings, not the registration: it joins the world when it is enabled.
    Collider(const Collider& other);
    ~Collider() override;

    // Offset of the shape's centre in the object's local space (boxes and spheres).
    Vec3 Center() const { return _center; }
    void SetCenter(Vec3 center);

    // In the physics world now (enabled, active, in a scene, with a usable shape).
    bool IsRegistered() const { return _body != nullptr; }

    struct Body;  // Bullet state (PhysicsWorld.cpp)

protected:
    void OnEnable() override;
    void OnDisable() override;

    // Shape in the object's local frame without the object's scale; null when there is nothing
    // to collide with (a mesh collider without a mesh).
    virtual std::unique_ptr<btCollisionShape> BuildShape() const = 0;
    // Applies the object's lossy scale to a shape built by BuildShape.
    virtual void ApplyScale(btCollisionShape& shape, Vec3 lossyScale) const;
    // Settings changed: the shape is rebuilt before the next cast.
    void MarkShapeDirty();

private:
    friend class PhysicsWorld;
    Vec3 _center{};
    std::unique_ptr<Body> _body;
};

}  // namespace Engine
