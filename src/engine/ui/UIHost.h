#pragma once
// Connects a UISystem to the running app: every frame, after input and before the scene's
// components, the screen size comes from the renderer and the first touch from Input (with the
// mouse wheel and, on desktop, mouse hovering read from the platform's events); the canvases are
// drawn right after the UI camera's pass (in camera-depth order, so above the 3D scene drawn by a
// camera of lower depth), or after every camera when no UI camera is set. It also answers the
// input's "is the pointer over UI" question: true while the current touch began on UI or lies on
// it, so such a touch never reaches the game.
//
//   Engine::UI::UISystem ui(scene);
//   Engine::UI::UIHost uiHost(host, ui);
//   uiHost.SetUICamera(scene.Find("/UIRoot/UICamera")->GetComponent<Engine::Camera>());

#include <cstdint>
#include <memory>

#include "engine/scene/Object.h"

namespace Engine {
class AppHost;
class Camera;
}  // namespace Engine

namespace Engine::UI {

class UISystem;

class UIHost {
public:
    UIHost(AppHost& host, UISystem& ui);
    ~UIHost();
    UIHost(const UIHost&) = delete;
    UIHost& operator=(const UIHost&) = delete;

    void SetUICamera(Camera* camera);

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine::UI
