#pragma once
// The authoring scene's fly camera: turn while the right mouse button is held, move with
// w/s/a/d (own forward and right) and e/q (world up and down), and a left click casts a ray
// through the mouse position into DrawPoint, which leaves a marker where it hits the model.
//
// Input comes from a per-frame snapshot (CamInput) that the tool's window glue fills in, so the
// component itself knows nothing of the platform.

#include <functional>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

class DrawPoint;

struct CamInput {
    bool rightHeld = false;
    // This frame's mouse movement in degrees, as (horizontal, vertical) signed so that the
    // camera follows the mouse in the engine's right-handed angles (see DrawPointGui.cpp).
    Engine::Vec2 mouseDelta;
    bool leftPressed = false;    // went down this frame (and not over the GUI)
    Engine::Vec2 mousePosition;  // window pixels, bottom-left origin
    bool w = false, s = false, a = false, d = false, e = false, q = false;
};

class CamControl : public Engine::ComponentBase<CamControl> {
public:
    float RotSpeed = 200;
    float MoveSpeed = 5;  // scene units per second
    DrawPoint* drawPoint = nullptr;
    Engine::Vec3 CameraR;  // the camera's Euler angles, degrees

    // Supplies this frame's input; without one the camera stays where it is.
    std::function<CamInput()> input;

    // One frame of the steps above with the given input and frame time (Update calls it).
    void Step(const CamInput& in, float dt);

protected:
    void Start() override;
    void Update() override;
};

// Spherical interpolation of two vectors: the direction turns along the great circle, the length
// changes linearly; t is clamped to 0..1.
Engine::Vec3 SlerpVector(Engine::Vec3 from, Engine::Vec3 to, float t);
