#pragma once
// A triangle mesh collider. Its mesh is the one given with SetMesh, else the mesh of the
// MeshFilter on the same object (read when the collider joins the world). Both faces of every
// triangle are hit; the reported normal faces the ray's origin.
//
// The bounding-volume tree of a mesh is built once and shared by every collider (and every clone)
// that uses the same MeshData; each collider only adds its own scale on top.

#include <memory>

#include "engine/assets/MeshData.h"
#include "engine/physics/Collider.h"

namespace Engine {

class MeshCollider : public ComponentBase<MeshCollider, Collider> {
public:
    const std::shared_ptr<const MeshData>& Mesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<const MeshData> mesh);

protected:
    void OnEnable() override;
    std::unique_ptr<btCollisionShape> BuildShape() const override;
    void ApplyScale(btCollisionShape& shape, Vec3 lossyScale) const override;

private:
    std::shared_ptr<const MeshData> _mesh;
};

}  // namespace Engine
