// Shapes of the box, sphere and mesh colliders.

#include <map>
#include <mutex>

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

namespace Engine {

namespace {

// Bullet's own collision margin would grow small shapes noticeably; casts want exact surfaces.
constexpr float kConvexMargin = 0.001f;

// A mesh's triangle arrays as Bullet sees them, with the tree built over them. Bullet reads the
// MeshData's arrays in place, so the data is kept alive with it.
struct MeshShape {
    std::shared_ptr<const MeshData> mesh;
    btTriangleIndexVertexArray arrays;
    std::unique_ptr<btBvhTriangleMeshShape> shape;

    explicit MeshShape(std::shared_ptr<const MeshData> data) : mesh(std::move(data)) {
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(mesh->TriangleCount());
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices.data());
        part.m_triangleIndexStride = 3 * sizeof(uint32_t);
        part.m_numVertices = static_cast<int>(mesh->positions.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->positions.data());
        part.m_vertexStride = sizeof(Vec3);
        part.m_indexType = PHY_INTEGER;
        part.m_vertexType = PHY_FLOAT;
        arrays.addIndexedMesh(part, PHY_INTEGER);
        shape = std::make_unique<btBvhTriangleMeshShape>(&arrays, true, true);
    }
};

// Scaled view of a shared tree; keeps the tree alive while any collider uses it.
struct ScaledMeshShape : btScaledBvhTriangleMeshShape {
    ScaledMeshShape(std::shared_ptr<MeshShape> base, btVector3 scale)
        : btScaledBvhTriangleMeshShape(base->shape.get(), scale), keep(std::move(base)) {}
    std::shared_ptr<MeshShape> keep;
};

std::shared_ptr<MeshShape> SharedMeshShape(const std::shared_ptr<const MeshData>& mesh) {
    static std::mutex mutex;
    static std::map<const MeshData*, std::weak_ptr<MeshShape>> cache;
    std::lock_guard lock(mutex);
    if (auto it = cache.find(mesh.get()); it != cache.end())
        if (auto shared = it->second.lock()) return shared;
    auto made = std::make_shared<MeshShape>(mesh);
    cache[mesh.get()] = made;
    // Forget trees of meshes nobody uses any more.
    std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
    return made;
}

bool ValidMesh(const MeshData& mesh) {
    if (mesh.Empty() || mesh.indices.size() % 3 != 0) return false;
    for (uint32_t i : mesh.indices)
        if (i >= mesh.positions.size()) return false;
    return true;
}

}  // namespace

// --- Box ----------------------------------------------------------------------------------

void BoxCollider::SetSize(Vec3 size) {
    _size = {std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
    MarkShapeDirty();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape() const {
    auto box = std::make_unique<btBoxShape>(ToBt(_size * 0.5f));
    box->setMargin(kConvexMargin);
    return box;
}

// --- Sphere -------------------------------------------------------------------------------

void SphereCollider::SetRadius(float radius) {
    _radius = std::fabs(radius);
    MarkShapeDirty();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape() const {
    return std::make_unique<btSphereShape>(_radius);
}

void SphereCollider::ApplyScale(btCollisionShape& shape, Vec3 s) const {
    const float k = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    static_cast<btSphereShape&>(shape).setUnscaledRadius(_radius * k);
}

// --- Mesh ---------------------------------------------------------------------------------

void MeshCollider::SetMesh(std::shared_ptr<const MeshData> mesh) {
    _mesh = std::move(mesh);
    if (IsRegistered() || !IsActiveAndEnabled()) {
        MarkShapeDirty();
        return;
    }
    // It was enabled without a mesh and so stayed out of the world; now it can join.
    OnEnable();
}

void MeshCollider::OnEnable() {
    if (!_mesh)
        if (auto* filter = gameObject()->GetComponent<MeshFilter>()) _mesh = filter->mesh;
    Collider::OnEnable();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape() const {
    if (!_mesh) return nullptr;
    if (!ValidMesh(*_mesh)) {
        Log::Error("MeshCollider on " + gameObject()->Name() + ": mesh '" + _mesh->name +
                   "' has no triangles or bad indices");
        return nullptr;
    }
    return std::make_unique<ScaledMeshShape>(SharedMeshShape(_mesh), btVector3(1, 1, 1));
}

void MeshCollider::ApplyScale(btCollisionShape& shape, Vec3 s) const {
    // The scaled tree shape takes signed, non-uniform scale.
    shape.setLocalScaling(ToBt(s));
}

}  // namespace Engine
