#include "point-tool/PointNormals.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

namespace PointTool {

using Engine::Vec3;

namespace {

// Closest spot of triangle abc to p, as barycentric weights (u for a, v for b, w for c); the
// region tests of the usual closest-point construction.
std::array<float, 3> ClosestWeights(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = Engine::Dot(ab, ap), d2 = Engine::Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return {1, 0, 0};
    const Vec3 bp = p - b;
    const float d3 = Engine::Dot(ab, bp), d4 = Engine::Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return {0, 1, 0};
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) {
        const float v = d1 / (d1 - d3);
        return {1 - v, v, 0};
    }
    const Vec3 cp = p - c;
    const float d5 = Engine::Dot(ab, cp), d6 = Engine::Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return {0, 0, 1};
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) {
        const float w = d2 / (d2 - d6);
        return {1 - w, 0, w};
    }
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
        const float w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        return {0, 1 - w, w};
    }
    const float denom = 1 / (va + vb + vc);
    const float v = vb * denom, w = vc * denom;
    return {1 - v - w, v, w};
}

using Cell = std::array<int32_t, 3>;

uint64_t Key(int32_t x, int32_t y, int32_t z) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x) & 0x1FFFFF) << 42) |
           (static_cast<uint64_t>(static_cast<uint32_t>(y) & 0x1FFFFF) << 21) |
           static_cast<uint64_t>(static_cast<uint32_t>(z) & 0x1FFFFF);
}

}  // namespace

std::vector<Vec3> PointNormals(const Engine::MeshData& mesh, std::span<const Vec3> points,
                               float cell) {
    std::vector<Vec3> normals(points.size(), Vec3{});
    if (points.empty() || mesh.Empty() || cell <= 0) return normals;
    const bool smooth = mesh.normals.size() == mesh.positions.size();
    auto cellOf = [cell](Vec3 p) {
        return Cell{static_cast<int32_t>(std::floor(p.x / cell)),
                    static_cast<int32_t>(std::floor(p.y / cell)),
                    static_cast<int32_t>(std::floor(p.z / cell))};
    };

    // Every triangle in each cube its bounding box touches.
    std::unordered_map<uint64_t, std::vector<uint32_t>> cells;
    const size_t triangles = mesh.TriangleCount();
    for (size_t t = 0; t < triangles; ++t) {
        const uint32_t* idx = &mesh.indices[t * 3];
        if (idx[0] >= mesh.positions.size() || idx[1] >= mesh.positions.size() ||
            idx[2] >= mesh.positions.size())
            continue;
        const Vec3 a = mesh.positions[idx[0]], b = mesh.positions[idx[1]],
                   c = mesh.positions[idx[2]];
        const Cell lo = cellOf(
            {std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::min({a.z, b.z, c.z})});
        const Cell hi = cellOf(
            {std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y}), std::max({a.z, b.z, c.z})});
        for (int32_t x = lo[0]; x <= hi[0]; ++x)
            for (int32_t y = lo[1]; y <= hi[1]; ++y)
                for (int32_t z = lo[2]; z <= hi[2]; ++z)
                    cells[Key(x, y, z)].push_back(static_cast<uint32_t>(t));
    }

    // Spots closer than this to the nearest triangle count as on it too: a point cast onto an
    // edge lies on both faces, and the rounding of the saved list must not pick between them.
    constexpr float kOnEdge = 1e-4f;
    for (size_t i = 0; i < points.size(); ++i) {
        const Vec3 p = points[i];
        const Cell c = cellOf(p);
        float best = cell;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dz = -1; dz <= 1; ++dz) {
                    auto it = cells.find(Key(c[0] + dx, c[1] + dy, c[2] + dz));
                    if (it == cells.end()) continue;
                    for (uint32_t t : it->second) {
                        const uint32_t* idx = &mesh.indices[t * 3];
                        const Vec3 a = mesh.positions[idx[0]], b = mesh.positions[idx[1]],
                                   cc = mesh.positions[idx[2]];
                        const auto w = ClosestWeights(p, a, b, cc);
                        const float d = (a * w[0] + b * w[1] + cc * w[2] - p).Length();
                        if (d > best + kOnEdge) continue;
                        Vec3 n = smooth
                                     ? mesh.normals[idx[0]] * w[0] + mesh.normals[idx[1]] * w[1] +
                                           mesh.normals[idx[2]] * w[2]
                                     : Engine::Cross(b - a, cc - a);
                        if (n.SqrLength() < 1e-12f) continue;
                        n = n.Normalized();
                        // Of the faces a point lies on, the one looking most upward: the jet
                        // comes from above, and the grid cast the point on the face it met.
                        const bool tie =
                            std::abs(d - best) <= kOnEdge && normals[i].SqrLength() > 0;
                        if (tie && n.y <= normals[i].y) continue;
                        if (!tie && d >= best) continue;
                        best = std::min(best, d);
                        normals[i] = n;
                    }
                }
    }
    return normals;
}

}  // namespace PointTool
