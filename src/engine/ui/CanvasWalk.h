#pragma once
// The order in which canvases draw and take pointer hits, shared by drawing and the event
// system: root canvases by sorting order (then scene order), inside each canvas depth-first in
// sibling order, a parent before its children. Only active objects and enabled graphics count.

#include <vector>

#include "engine/ui/RectTransform.h"

namespace Engine {
class Scene;
}

namespace Engine::UI {

class Canvas;
class Graphic;

struct DrawItem {
    Graphic* graphic = nullptr;
    Canvas* rootCanvas = nullptr;
    bool clipped = false;
    Rect clip;              // screen pixels, y up (when clipped)
    bool hittable = false;  // some canvas above carries a GraphicRaycaster
};

// Root canvases of the scene that are active and enabled, in drawing order.
std::vector<Canvas*> CollectRootCanvases(const Scene& scene);
// Graphics of one root canvas in drawing order.
void CollectDrawItems(Canvas& root, std::vector<DrawItem>& out);
// Graphics of every root canvas of the scene in drawing order (bottom first).
std::vector<DrawItem> CollectAllDrawItems(const Scene& scene);

}  // namespace Engine::UI
