/*
 * Computes a camera's view and projection for its current target and converts between target
 * pixels and world space. The size queries read the render texture when one is set and the window
 * otherwise, and the aspect, the projection and both point conversions build on them, so they
 * follow a change of target. The matrices are worked out anew on each call; nothing is cached
 * here.
 */
#include "engine/render/Camera.h"

#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace Engine {

std::unique_ptr<Component> Camera::CloneComponent() const {
    auto copy = std::make_unique<Camera>(*this);
    if (_target) {
        // The copy constructor has only shared the pointer. Create knows nothing of the on-demand
        // flag, so it is carried over separately.
        copy->_target =
            RenderTexture::Create(_target->Width(), _target->Height(), _target->DepthBits());
        copy->_target->SetRenderOnDemand(_target->RenderOnDemand());
    }
    return copy;
}

Camera* Camera::Main() {
    Scene* scene = Scene::Active();
    if (!scene) return nullptr;
    Camera* found = nullptr;
    scene->ForEachObject([&](GameObject* go) {
        // The walk goes on after a hit, so this test is what lets the first match in scene order
        // win.
        if (found || !go->CompareTag("MainCamera")) return;
        if (auto* c = go->GetComponent<Camera>(); c && c->Enabled()) found = c;
    });
    return found;
}

int Camera::PixelWidth() const {
    return _target ? _target->Width() : Renderer::Instance().WindowWidth();
}

int Camera::PixelHeight() const {
    return _target ? _target->Height() : Renderer::Instance().WindowHeight();
}

float Camera::Aspect() const {
    int h = PixelHeight();
    return h > 0 ? static_cast<float>(PixelWidth()) / static_cast<float>(h) : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
    const Transform* t = transform();
    // World-to-camera without scale: the inverse of the rigid pose.
    return (Mat4::Translation(t->Position()) * Mat4::Rotation(t->Rotation())).Inverse();
}

Mat4 Camera::ProjectionMatrix() const {
    return ProjectionMatrix(Aspect());
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    if (orthographic) {
        float h = orthographicSize, w = h * aspect;
        return Mat4::Orthographic(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Mat4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    float w = static_cast<float>(PixelWidth()), h = static_cast<float>(PixelHeight());
    // Pixels become -1..1: at width 800, x = 600 gives 600 / 800 * 2 - 1 = 0.5. A target without
    // size answers with the centre.
    float nx = w > 0 ? screen.x / w * 2 - 1 : 0, ny = h > 0 ? screen.y / h * 2 - 1 : 0;
    Mat4 inv = (ProjectionMatrix() * ViewMatrix()).Inverse();
    Vec3 nearP = inv.MultiplyPoint({nx, ny, -1}), farP = inv.MultiplyPoint({nx, ny, 1});
    return {nearP, (farP - nearP).Normalized()};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec4 clip = ProjectionMatrix() * (ViewMatrix() * Vec4(world, 1));
    // A perspective w is zero for a point level with the eye; the tiny value avoids dividing by
    // zero.
    float w = clip.w != 0 ? clip.w : 1e-6f;
    Vec3 camSpace = ViewMatrix().MultiplyPoint(world);
    return {(clip.x / w * 0.5f + 0.5f) * static_cast<float>(PixelWidth()),
            (clip.y / w * 0.5f + 0.5f) * static_cast<float>(PixelHeight()), -camSpace.z};
}

}  // namespace Engine
