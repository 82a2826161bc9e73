/*
 * Builds a sphere and samples its surface as a point list. CastSphereList spreads directions
 * evenly around the centre on a golden-angle spiral and casts one ray inwards for each, so the
 * points lie on the collider's triangles. CreateSphereModel must have run first with the same
 * sphere values, since the rays are meant for its collider.
 */
#include "SphereList.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/assets/Primitives.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "washing/PointList.h"

namespace WashingDemo {

void CreateSphereModel(Engine::Transform* parent, const SphereModel& sphere) {
    Engine::GameObject* model = Engine::GameObject::Create("Model", parent);
    // Rays from CastSphereList and DragWasher are masked to this layer; on another one they would
    // miss the sphere.
    model->SetLayer(Engine::Layers::LevelObj);
    model->transform()->SetLocalPosition(sphere.centre);
    auto mesh = std::make_shared<Engine::MeshData>(
        Engine::Primitives::Sphere(sphere.radius, 48, 32, Engine::Color(0.95f, 0.62f, 0.3f)));
    model->AddComponent<Engine::MeshFilter>()->mesh = mesh;
    model->AddComponent<Engine::MeshRenderer>();
    model->AddComponent<Engine::MeshCollider>()->SetMesh(mesh);
}

std::string CastSphereList(const SphereModel& sphere, int count) {
    const uint32_t mask = Engine::Layers::MaskOf(Engine::Layers::LevelObj);
    const float golden = 3.14159265f * (3.0f - std::sqrt(5.0f));
    const float outside = sphere.radius * 3.0f;
    std::vector<GameLogic::Flux::SurfacePoint> points;
    points.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Equal steps in y cover equal areas of a sphere. The half step keeps off the poles: with
        // 3000 points y runs from 0.99967 to -0.99967.
        const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        // The max guards the root against a tiny negative value from rounding.
        const float ring = std::sqrt(std::max(0.0f, 1.0f - y * y));
        const float a = golden * static_cast<float>(i);
        const Engine::Vec3 dir{std::cos(a) * ring, y, std::sin(a) * ring};
        Engine::RaycastHit hit;
        // From outside towards the centre: the first face met is the outer surface.
        if (!Engine::Physics::Raycast(sphere.centre + dir * outside, -dir, outside * 2.0f, mask,
                                      hit))
            continue;
        points.push_back({hit.point.x, hit.point.y, hit.point.z});
    }
    return GameLogic::Flux::PointList::Write(points);
}

}  // namespace WashingDemo
