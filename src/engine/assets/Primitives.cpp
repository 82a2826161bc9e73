/*
 * Builds vertex and index arrays for basic shapes around the origin. The flat-sided shapes are
 * made of AddQuad calls, while the sphere is a grid of latitude rows stitched into triangles. Each
 * vertex gets a position, normal, colour and texture coordinate, which keeps those arrays equally
 * long.
 */
#include "engine/assets/Primitives.h"

#include <cmath>

namespace Engine::Primitives {
namespace {

// The corners are c plus or minus the half-edges u and v, ordered counter-clockwise around u cross
// v. The normal n is stored as given, so callers must pass one that agrees with that cross
// product.
void AddQuad(MeshData& m, Vec3 c, Vec3 u, Vec3 v, Vec3 n, Color color) {
    auto base = static_cast<uint32_t>(m.positions.size());
    const Vec3 corners[4] = {c - u - v, c + u - v, c + u + v, c - u + v};
    const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        m.positions.push_back(corners[i]);
        m.normals.push_back(n);
        m.colors.push_back(color);
        m.uvs.push_back(uvs[i]);
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

}  // namespace

MeshData Cube(float size, Color color) {
    MeshData m;
    m.name = "Cube";
    float h = size * 0.5f;
    // Each face: centre, two half-edge vectors whose cross product is the outward normal.
    AddQuad(m, {h, 0, 0}, {0, 0, -h}, {0, h, 0}, {1, 0, 0}, color);
    AddQuad(m, {-h, 0, 0}, {0, 0, h}, {0, h, 0}, {-1, 0, 0}, color);
    AddQuad(m, {0, h, 0}, {h, 0, 0}, {0, 0, -h}, {0, 1, 0}, color);
    AddQuad(m, {0, -h, 0}, {h, 0, 0}, {0, 0, h}, {0, -1, 0}, color);
    AddQuad(m, {0, 0, h}, {h, 0, 0}, {0, h, 0}, {0, 0, 1}, color);
    AddQuad(m, {0, 0, -h}, {-h, 0, 0}, {0, h, 0}, {0, 0, -1}, color);
    return m;
}

MeshData Sphere(float radius, int segments, int rings, Color color) {
    MeshData m;
    m.name = "Sphere";
    segments = segments < 3 ? 3 : segments;
    rings = rings < 2 ? 2 : rings;
    for (int r = 0; r <= rings; ++r) {
        float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
        // Runs to segments inclusive: the first and last columns share positions but need u of 0
        // and 1, or the texture would run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            Vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi),
                   -std::sin(phi) * std::sin(theta)};
            m.positions.push_back(n * radius);
            m.normals.push_back(n);
            m.colors.push_back(color);
            m.uvs.push_back({static_cast<float>(s) / static_cast<float>(segments),
                             1.0f - static_cast<float>(r) / static_cast<float>(rings)});
        }
    }
    const auto row = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r) {
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            // The vertex b lies one row below a. With 24 segments a row has 25 vertices, so r = 1,
            // s = 0 gives a = 25 and b = 50.
            uint32_t a = r * row + s, b = a + row;
            m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    }
    return m;
}

MeshData Quad(float size, Color color) {
    MeshData m;
    m.name = "Quad";
    float h = size * 0.5f;
    AddQuad(m, {0, 0, 0}, {h, 0, 0}, {0, h, 0}, {0, 0, 1}, color);
    return m;
}

MeshData Plane(float size, Color color) {
    MeshData m;
    m.name = "Plane";
    float h = size * 0.5f;
    // The second half-edge points to -Z because +X cross -Z is +Y; with +Z the face would look
    // down.
    AddQuad(m, {0, 0, 0}, {h, 0, 0}, {0, 0, -h}, {0, 1, 0}, color);
    return m;
}

}  // namespace Engine::Primitives
