/*
 * Turns one frame's input snapshot into motion of the owning transform and, on a left click, a ray
 * handed to DrawPoint. Start takes over the main camera's angles so that the first turn continues
 * from the current view. Step then turns, moves and casts in that order, so movement follows the
 * new heading.
 */
#include "point-tool/CamControl.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/time/GameClock.h"
#include "point-tool/DrawPoint.h"

using Engine::Vec3;

Vec3 SlerpVector(Vec3 from, Vec3 to, float t) {
    t = Engine::Clamp01(t);
    const float la = from.Length(), lb = to.Length();
    // A vector of almost no length has no direction to turn, and dividing by that length would
    // blow up, so a plain mix is used.
    if (la < 1e-6f || lb < 1e-6f) return Engine::Lerp(from, to, t);
    const Vec3 a = from / la, b = to / lb;
    const float cosAngle = Engine::Clamp(Engine::Dot(a, b), -1.0f, 1.0f);
    const float angle = std::acos(cosAngle);
    const float length = Engine::LerpF(la, lb, t);
    if (angle < 1e-4f) return Engine::Lerp(a, b, t).Normalized() * length;
    // Opposite directions have no single great circle; any perpendicular one will do.
    Vec3 axis = Engine::Cross(a, b);
    if (axis.SqrLength() < 1e-12f)
        axis = Engine::Cross(a, std::abs(a.x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 1, 0});
    const Vec3 ortho = Engine::Cross(axis.Normalized(), a);
    const float phi = angle * t;
    return (a * std::cos(phi) + ortho * std::sin(phi)) * length;
}

void CamControl::Start() {
    if (Engine::Camera* cam = Engine::Camera::Main()) CameraR = cam->transform()->EulerAngles();
}

void CamControl::Update() {
    if (input) Step(input(), Engine::GameClock::DeltaTime());
}

void CamControl::Step(const CamInput& in, float dt) {
    Engine::Transform* t = transform();
    if (in.rightHeld) {
        const Vec3 target = CameraR + Vec3{-in.mouseDelta.y, in.mouseDelta.x, 0};
        // SlerpVector clamps the factor to 1: at 60 frames a second 200 / 60 is about 3.3, so the
        // full mouse step is taken, while frames shorter than 1/200 s take only part of it.
        CameraR = SlerpVector(CameraR, target, RotSpeed * dt);
        t->SetRotation(Engine::Quat::FromEuler(CameraR));
    }
    const float step = MoveSpeed * dt;
    if (in.w) t->SetPosition(t->Position() + t->Forward() * step);
    if (in.s) t->SetPosition(t->Position() - t->Forward() * step);
    if (in.d) t->SetPosition(t->Position() + t->Right() * step);
    if (in.a) t->SetPosition(t->Position() - t->Right() * step);
    if (in.e) t->SetPosition(t->Position() + Vec3::Up() * step);
    if (in.q) t->SetPosition(t->Position() - Vec3::Up() * step);
    if (in.leftPressed && drawPoint) {
        if (Engine::Camera* cam = Engine::Camera::Main())
            drawPoint->RaycastPoint(cam->ScreenPointToRay(in.mousePosition));
    }
}
