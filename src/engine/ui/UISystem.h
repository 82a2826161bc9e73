#pragma once
// The UI toolkit's frame driver for one scene: sizes the root canvases to the screen, routes the
// pointer (EventSystem), and builds the draw list of the canvases. It knows nothing of the
// window, the input or the renderer; UIHost connects it to them (UIHost.h). Tests drive it by
// hand:
//   UISystem ui(scene);
//   ui.SetScreenSize({1080, 1920});
//   ui.Update(PointerInput{{540, 960}, true});     // press in the middle
//   UiDrawList list;  ui.BuildDrawList(list);

#include "engine/math/Math.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/EventSystem.h"

namespace Engine {
class Scene;
}

namespace Engine::UI {

class UISystem {
public:
    explicit UISystem(Scene& scene) : _scene(&scene) {}

    Scene& GetScene() const { return *_scene; }
    void SetScreenSize(Vec2 pixels) { _screen = pixels; }
    Vec2 ScreenSize() const { return _screen; }

    // Sizes and lays out every root canvas for the current screen size.
    void Layout();
    // Layout, then one frame of pointer handling.
    void Update(const PointerInput& input);
    // Rebuilds every stale graphic mesh (before fonts are uploaded and the list is built).
    void Prepare();
    // Appends the draw list of every root canvas (Layout and Prepare first).
    void BuildDrawList(UiDrawList& out);

    EventSystem& Events() { return _events; }
    const EventSystem& Events() const { return _events; }
    // True when a raycast-target graphic lies under the point (pixels, bottom-left origin).
    bool IsPointerOverUI(Vec2 screenPoint) const;
    // The current touch began on UI, or the point is over UI: the game must not take it.
    bool BlocksTouch(Vec2 screenPoint) const {
        return _events.PressBeganOverUI() || IsPointerOverUI(screenPoint);
    }

private:
    Scene* _scene;
    Vec2 _screen{1080, 1920};
    EventSystem _events;
};

}  // namespace Engine::UI
