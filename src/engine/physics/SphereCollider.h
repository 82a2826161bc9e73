#pragma once
// A sphere of `Radius()` around `Center()`; scaled by the largest axis of the object's scale.

#include "engine/physics/Collider.h"

namespace Engine {

class SphereCollider : public ComponentBase<SphereCollider, Collider> {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> BuildShape() const override;
    void ApplyScale(btCollisionShape& shape, Vec3 lossyScale) const override;

private:
    float _radius = 0.5f;
};

}  // namespace Engine
