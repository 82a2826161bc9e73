#pragma once
// A mesh as plain CPU-side arrays: what the .glb loader produces, what the renderer uploads and
// what mesh colliders are built from. Triangles list, counter-clockwise front faces.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace Engine {

struct MeshData {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;      // empty or one per position
    std::vector<Color> colors;      // empty or one per position (vertex colours)
    std::vector<Vec2> uvs;          // empty or one per position
    std::vector<uint32_t> indices;  // three per triangle

    size_t TriangleCount() const { return indices.size() / 3; }
    bool Empty() const { return positions.empty() || indices.empty(); }
};

}  // namespace Engine
