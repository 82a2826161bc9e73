#pragma once
// The scene object that holds the screen UI: "/UIRoot" with the canvases "BottomCanvas",
// "MiddleCanvas" and "TopCanvas" (sorting orders 0, 1, 2, each with a GraphicRaycaster, all on
// the UI layer, reference resolution 1080 × 1920, match 0.5) and "UICamera", a camera at depth 0
// that clears depth only and sees the UI layer (the canvases draw right after it).
// Returns the existing root when the scene has one.

namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine

namespace Engine::UI {

GameObject* CreateUIRoot(Scene& scene);

}  // namespace Engine::UI
