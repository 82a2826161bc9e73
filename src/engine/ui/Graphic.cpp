/*
 * Keeps a cached mesh for each graphic and rebuilds it on demand. GetMesh compares the current
 * rectangle and scale with those of the last build; Rebuild records them, fills the mesh and runs
 * the enabled effects over it.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace Engine::UI {

// Corners go bottom-left, top-left, top-right, bottom-right.
void AddQuad(VertexHelper& vh, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color color) {
    UIVertex q[4] = {
        {{p0.x, p0.y, 0}, color, {uv0.x, uv0.y}},
        {{p0.x, p1.y, 0}, color, {uv0.x, uv1.y}},
        {{p1.x, p1.y, 0}, color, {uv1.x, uv1.y}},
        {{p1.x, p0.y, 0}, color, {uv1.x, uv0.y}},
    };
    vh.AddUIVertexQuad(q);
}

void Graphic::SetColor(Color c) {
    if (c == _color) return;
    _color = c;
    _dirty = true;
}

RectTransform* Graphic::GetRectTransform() const {
    return gameObject() ? EnsureRectTransform(gameObject()) : nullptr;
}

Canvas* Graphic::GetCanvas() const {
    Canvas* root = nullptr;
    // Walks to the top without stopping, so with nested canvases the outermost wins.
    for (GameObject* go = gameObject(); go; go = go->Parent())
        if (auto* c = go->GetComponent<Canvas>()) root = c;
    return root;
}

float Graphic::PixelScale() const {
    Canvas* c = GetCanvas();
    return c ? c->ScaleFactor() : 1.0f;
}

const VertexHelper& Graphic::GetMesh() {
    Rect r = GetRectTransform() ? GetRectTransform()->GetRect() : Rect{};
    float scale = PixelScale();
    if (_dirty || NeedsRebuild() || !(r == _builtRect) || scale != _builtScale) Rebuild();
    return _mesh;
}

void Graphic::Rebuild() {
    _builtRect = GetRectTransform() ? GetRectTransform()->GetRect() : Rect{};
    _builtScale = PixelScale();
    // Cleared before populating, so a SetVerticesDirty call made during the build still triggers
    // another one.
    _dirty = false;
    _mesh.Clear();
    OnPopulateMesh(_mesh);
    if (GameObject* go = gameObject())
        for (auto* effect : go->GetComponents<BaseMeshEffect>())
            if (effect->Enabled()) effect->ModifyMesh(_mesh);
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    Rect r = GetRectTransform()->GetRect();
    // v runs downwards in the texture, so the bottom edge gets 1.
    AddQuad(vh, r.Min(), r.Max(), {0, 1}, {1, 0}, _color);
}

bool Graphic::HitTest(Vec2 screenPoint) const {
    RectTransform* rt = GetRectTransform();
    return rt && rt->ContainsScreenPoint(screenPoint);
}

Graphic* BaseMeshEffect::GetGraphic() const {
    return gameObject() ? gameObject()->GetComponent<Graphic>() : nullptr;
}

void BaseMeshEffect::SetGraphicDirty() const {
    // Does nothing when the object has no graphic.
    if (Graphic* g = GetGraphic()) g->SetVerticesDirty();
}

}  // namespace Engine::UI
