#pragma once
// The mesh a graphic builds each time it changes, in the graphic's local space (canvas units),
// before it is placed on the screen: vertices with position, colour and texture coordinate, and a
// triangle list. Mesh effects (BaseMeshEffect) rewrite it between the graphic's own build and
// drawing, either vertex by vertex or as an expanded triangle stream.

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace Engine::UI {

struct UIVertex {
    Vec3 position;
    Color color = Color::White();
    Vec2 uv0;  // texture coordinate; (0, 0) is the texture's top-left pixel
};

class VertexHelper {
public:
    void Clear() {
        _vertices.clear();
        _indices.clear();
    }
    int CurrentVertCount() const { return static_cast<int>(_vertices.size()); }
    int CurrentIndexCount() const { return static_cast<int>(_indices.size()); }

    void AddVert(Vec3 position, Color color, Vec2 uv) {
        _vertices.push_back({position, color, uv});
    }
    void AddVert(const UIVertex& v) { _vertices.push_back(v); }
    void AddTriangle(int a, int b, int c) {
        _indices.push_back(static_cast<uint32_t>(a));
        _indices.push_back(static_cast<uint32_t>(b));
        _indices.push_back(static_cast<uint32_t>(c));
    }
    // Corners in order bottom-left, top-left, top-right, bottom-right.
    void AddUIVertexQuad(const UIVertex quad[4]);
    // Appends a triangle list given as an expanded stream (three vertices per triangle).
    void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream);
    // The mesh as an expanded triangle stream (three vertices per triangle).
    void GetUIVertexStream(std::vector<UIVertex>& stream) const;

    void PopulateUIVertex(UIVertex& v, int index) const {
        v = _vertices[static_cast<size_t>(index)];
    }
    void SetUIVertex(const UIVertex& v, int index) { _vertices[static_cast<size_t>(index)] = v; }

    const std::vector<UIVertex>& Vertices() const { return _vertices; }
    std::vector<UIVertex>& Vertices() { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }

private:
    std::vector<UIVertex> _vertices;
    std::vector<uint32_t> _indices;
};

}  // namespace Engine::UI
