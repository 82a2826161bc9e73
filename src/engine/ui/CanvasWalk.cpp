/*
 * Flattens the scene's UI into a draw list. FindRoots gathers the outermost enabled canvases,
 * which are then sorted, and Walk appends each one's graphics while passing clip and hit state
 * down the tree. Both skip an inactive object together with everything below it.
 */
#include "engine/ui/CanvasWalk.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RawImage.h"

namespace Engine::UI {
namespace {

// Rectangles that do not overlap give size 0, not a negative one: spans 0..100 and 150..200 give
// width max(0, -50) = 0.
Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width),
          y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Clip and hittable are passed by value, so what one branch changes reaches its descendants but
// not its siblings.
void Walk(GameObject* go, Canvas* root, bool clipped, Rect clip, bool hittable,
          std::vector<DrawItem>& out) {
    if (!go->ActiveInHierarchy()) return;
    // Set before the graphic is recorded, so the object's own graphic is hittable too.
    if (go->GetComponent<GraphicRaycaster>()) hittable = true;
    if (auto* g = go->GetComponent<Graphic>(); g && g->Enabled())
        out.push_back({g, root, clipped, clip, hittable});
    // A mask clips the children, not the mask's own graphic.
    if (auto* mask = go->GetComponent<RectMask2D>(); mask && mask->Enabled()) {
        Rect bounds = EnsureRectTransform(go)->WorldBounds();
        clip = clipped ? Intersect(clip, bounds) : bounds;
        clipped = true;
    }
    for (Transform* child : go->transform()->Children())
        Walk(child->gameObject(), root, clipped, clip, hittable, out);
}

void FindRoots(GameObject* go, std::vector<Canvas*>& out) {
    if (!go->ActiveInHierarchy()) return;
    // A disabled canvas does not end the search, so an enabled canvas below it can become a root.
    if (auto* c = go->GetComponent<Canvas>(); c && c->Enabled()) {
        out.push_back(c);
        return;  // canvases below belong to this one
    }
    for (Transform* child : go->transform()->Children()) FindRoots(child->gameObject(), out);
}

}  // namespace

std::vector<Canvas*> CollectRootCanvases(const Scene& scene) {
    std::vector<Canvas*> out;
    for (GameObject* root : scene.Roots()) FindRoots(root, out);
    // The sort must be stable to keep scene order among equal sorting orders.
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    return out;
}

void CollectDrawItems(Canvas& root, std::vector<DrawItem>& out) {
    Walk(root.gameObject(), &root, false, {}, false, out);
}

std::vector<DrawItem> CollectAllDrawItems(const Scene& scene) {
    std::vector<DrawItem> out;
    for (Canvas* c : CollectRootCanvases(scene)) CollectDrawItems(*c, out);
    return out;
}

}  // namespace Engine::UI
