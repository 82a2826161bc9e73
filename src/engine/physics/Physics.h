#pragma once
// Physics queries. Only ray casts: the game needs no dynamics.
//
//   Engine::RaycastHit hit;
//   uint32_t mask = Engine::Layers::GetMask({"LevelObj"});
//   if (Engine::Physics::Raycast(nozzle->Position(), nozzle->Forward(), 100.0f, mask, hit))
//       Wash(hit.point);
//
// Layers map to collision filter groups one to one (layer n is bit n of a mask). Before every
// query the world picks up the colliders whose transforms or layers changed since the last one,
// so a model that turns between casts is hit where it is now. Main thread only.

#include <cstdint>

#include "engine/math/Math.h"
#include "engine/scene/Layers.h"

namespace Engine {

class Collider;
class GameObject;
class Transform;

struct RaycastHit {
    Vec3 point{};
    Vec3 normal{};  // unit length, facing the ray's origin
    float distance = 0;
    Collider* collider = nullptr;

    GameObject* gameObject() const;
    Transform* transform() const;
};

namespace Physics {
// Every layer but "Ignore Raycast".
inline constexpr uint32_t DefaultRaycastLayers = ~Layers::MaskOf(Layers::IgnoreRaycast);
// Longest ray the world accepts; longer ones (infinity included) are cut to it, since single
// precision loses the hit point's accuracy far beyond the scene's size.
inline constexpr float MaxRayLength = 100000.0f;

// Closest hit along the ray from `origin` in `direction` (any length but zero) up to
// `maxDistance`, against colliders on the layers of `layerMask`. A zero or non-finite direction,
// a non-finite origin or a distance that is not positive hits nothing. `hit` is only written on a
// hit.
bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, RaycastHit& hit);
inline bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit) {
    return Raycast(origin, direction, maxDistance, DefaultRaycastLayers, hit);
}
// Colliders currently in the world (tests and debug overlays).
size_t ColliderCount();
}  // namespace Physics

}  // namespace Engine
