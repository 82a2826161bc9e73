/*
 * Converts between the indexed mesh and flat vertex lists, always appending after the vertices
 * already present.
 */
#include "engine/ui/VertexHelper.h"

namespace Engine::UI {

void VertexHelper::AddUIVertexQuad(const UIVertex quad[4]) {
    int start = CurrentVertCount();
    for (int i = 0; i < 4; ++i) AddVert(quad[i]);
    // The triangles share the diagonal from corner 0 to corner 2; with start 8 they are 8, 9, 10
    // and 10, 11, 8.
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
    int start = CurrentVertCount();
    for (const UIVertex& v : stream) AddVert(v);
    // One or two vertices left after the last full triple get no triangle.
    for (size_t i = 0; i + 2 < stream.size(); i += 3) {
        int base = start + static_cast<int>(i);
        AddTriangle(base, base + 1, base + 2);
    }
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
    // Replaces the caller's content; shared vertices are written once per use.
    stream.clear();
    stream.reserve(_indices.size());
    for (uint32_t i : _indices)
        if (i < _vertices.size()) stream.push_back(_vertices[i]);
}

}  // namespace Engine::UI
