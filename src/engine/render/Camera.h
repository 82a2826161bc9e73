#pragma once
// A camera draws the objects on the layers of its culling mask into the window or into a render
// texture. Each frame the renderer runs every enabled camera of the active scene in order of
// `depth` (lower first; equal depths keep scene order), so a camera with a higher depth draws on
// top of one with a lower depth. The camera looks along its object's forward (local -Z).

#include <memory>
#include <optional>

#include "engine/render/RenderTypes.h"
#include "engine/scene/Component.h"

namespace Engine {

class RenderTexture;

enum class CameraClearFlags {
    Gradient,    // the renderer's background gradient, then depth (window targets)
    SolidColor,  // backgroundColor, then depth
    DepthOnly,   // keep the colour, clear depth (UI camera over the 3D camera)
    Nothing,
};

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public ComponentBase<Camera> {
public:
    float depth = 0;
    CameraClearFlags clearFlags = CameraClearFlags::Gradient;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    uint32_t cullingMask = 0xFFFFFFFFu;
    bool orthographic = false;
    float fieldOfView = 60;      // vertical, degrees
    float orthographicSize = 5;  // half the view's height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;

    // A clone of a camera with a render texture gets its own texture of the same size (two
    // cameras drawing into one texture would overwrite each other's picture).
    std::unique_ptr<Component> CloneComponent() const override;

    void SetTargetTexture(std::shared_ptr<RenderTexture> target) { _target = std::move(target); }
    const std::shared_ptr<RenderTexture>& TargetTexture() const { return _target; }

    // The enabled camera tagged "MainCamera" of the active scene (else null).
    static Camera* Main();

    // Size of the target this camera renders into: its texture, else the window's drawable.
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;

    // Screen points are target pixels with a bottom-left origin (like the touch position).
    Ray ScreenPointToRay(Vec2 screen) const;
    // x, y: target pixels (bottom-left origin); z: distance in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;

private:
    std::shared_ptr<RenderTexture> _target;
};

}  // namespace Engine
