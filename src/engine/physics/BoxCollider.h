#pragma once
// An axis-aligned box in the object's local space, `Size()` edge lengths around `Center()`.

#include "engine/physics/Collider.h"

namespace Engine {

class BoxCollider : public ComponentBase<BoxCollider, Collider> {
public:
    Vec3 Size() const { return _size; }
    void SetSize(Vec3 size);

protected:
    std::unique_ptr<btCollisionShape> BuildShape() const override;

private:
    Vec3 _size{1, 1, 1};
};

}  // namespace Engine
