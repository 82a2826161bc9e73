/*
 * Recolours a graphic's mesh by height: ModifyMesh unpacks the triangles, ApplyGradient colours
 * them, and the mesh is rebuilt from the result.
 */
#include "ui/widgets/Gradient.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

void Gradient::SetColors(Engine::Color top, Engine::Color bottom) {
    topColor = top;
    bottomColor = bottom;
    SetGraphicDirty();
}

void Gradient::ModifyMesh(Engine::UI::VertexHelper& vh) {
    // Outside a scene (a stored template) there is no activity to ask; the effect then applies.
    if (!Enabled() || (gameObject() && gameObject()->GetScene() && !IsActiveAndEnabled())) return;
    std::vector<Engine::UI::UIVertex> stream;
    vh.GetUIVertexStream(stream);
    ApplyGradient(stream, 0, static_cast<int>(stream.size()));
    // The old vertices must go first, or the coloured stream would be added to them.
    vh.Clear();
    vh.AddUIVertexTriangleStream(stream);
}

void Gradient::ApplyGradient(std::vector<Engine::UI::UIVertex>& list, int start, int end) const {
    // Clamping keeps a range that reaches past the list from indexing outside it.
    start = std::max(start, 0);
    end = std::min(end, static_cast<int>(list.size()));
    if (list.empty() || start >= end) return;
    float lowest = list[start].position.y, highest = lowest;
    for (int i = start; i < end; ++i) {
        lowest = std::min(lowest, list[i].position.y);
        highest = std::max(highest, list[i].position.y);
    }
    const float span = highest - lowest;
    for (int i = start; i < end; ++i) {
        // With heights from 10 to 30, a vertex at 15 gets t = 0.25, a quarter of the way from
        // bottomColor to topColor.
        const float t = span > 0 ? (list[i].position.y - lowest) / span : 0.5f;
        list[i].color = Engine::Lerp(bottomColor, topColor, t);
    }
}
