/*
 * Fits a root canvas to the window and finds the outermost canvas by climbing the parents.
 * UpdateScreen stores the scale that ComputeScale derives, then uses it for both the transform and
 * the layout size.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/scene/GameObject.h"

namespace Engine::UI {

float Canvas::ComputeScale(Vec2 screen, Vec2 reference, float match) {
    // An empty window or reference would break the logarithms and divisions; scale 1 keeps the
    // result usable.
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    // For a 540 x 1920 window, a 1080 x 1920 reference and match 0.5, w is -1 and h is 0, so the
    // scale is 2^-0.5, about 0.71.
    float w = std::log2(screen.x / reference.x);
    float h = std::log2(screen.y / reference.y);
    return std::exp2(LerpF(w, h, Clamp01(match)));
}

void Canvas::Awake() {
    EnsureRectTransform(gameObject());
}

bool Canvas::IsRootCanvas() const {
    for (GameObject* p = gameObject()->Parent(); p; p = p->Parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    for (GameObject* p = gameObject()->Parent(); p; p = p->Parent())
        if (auto* c = p->GetComponent<Canvas>()) root = c;
    return root;
}

void Canvas::UpdateScreen(Vec2 screenPixels) {
    RectTransform* rt = EnsureRectTransform(gameObject());
    _screen = screenPixels;
    _scale = ComputeScale(screenPixels, _reference, _match);
    Transform* t = transform();
    t->SetLocalRotation(Quat::Identity());
    t->SetLocalScale({_scale, _scale, _scale});
    t->SetPosition({screenPixels.x * 0.5f, screenPixels.y * 0.5f, 0});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetDrivenSize({screenPixels.x / _scale, screenPixels.y / _scale});
}

}  // namespace Engine::UI
