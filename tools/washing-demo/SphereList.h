#pragma once
// The demo's stand-in level: a sphere made in code and its surface point list, found the way the
// authoring tool finds a model's points, by casting rays at the model's collider.

#include <string>

#include "engine/math/Math.h"

namespace Engine {
class Transform;
}

namespace WashingDemo {

struct SphereModel {
    Engine::Vec3 centre{0, 0.55f, 0};
    float radius = 0.85f;
};

// Creates "Model" under `parent`: the sphere mesh with a renderer and a mesh collider on the layer
// "LevelObj", so the demo's rays hit it as they hit a level model.
void CreateSphereModel(Engine::Transform* parent, const SphereModel& sphere);

// A point list of about `count` points spread evenly over the model (a Fibonacci lattice of
// directions from the centre, each cast inwards onto layer "LevelObj"). Rays that miss are
// skipped. Points are in world space, which is the model's space while it has not turned.
std::string CastSphereList(const SphereModel& sphere, int count);

}  // namespace WashingDemo
