#include "engine/render/BoxForm.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

float Axis(Vec3 v, int a) {
    return a == 0 ? v.x : (a == 1 ? v.y : v.z);
}

// The four corners of a face from its two triangles: the triangles share the quad's diagonal
// (p, q); t1 turned to (p, u1, q) and t2 to (p, q, u2) keep their winding, and the corners
// (p, u1, q, u2) give back t1 as (0, 1, 2) and t2 as (0, 2, 3).
bool FaceCorners(const uint32_t* t1, const uint32_t* t2, std::array<uint32_t, 4>& out) {
    for (int r1 = 0; r1 < 3; ++r1) {
        const uint32_t p = t1[r1], u1 = t1[(r1 + 1) % 3], q = t1[(r1 + 2) % 3];
        for (int r2 = 0; r2 < 3; ++r2) {
            if (t2[r2] == p && t2[(r2 + 1) % 3] == q) {
                const uint32_t u2 = t2[(r2 + 2) % 3];
                if (u2 == p || u2 == q || u2 == u1) return false;
                out = {p, u1, q, u2};
                return true;
            }
        }
    }
    return false;
}

}  // namespace

std::optional<BoxForm> FindBoxForm(const MeshData& mesh) {
    const size_t n = mesh.positions.size();
    if (n != 24 || mesh.indices.size() != 36) return std::nullopt;
    for (uint32_t i : mesh.indices)
        if (i >= n) return std::nullopt;
    Vec3 lo = mesh.positions[0], hi = mesh.positions[0];
    for (const Vec3& p : mesh.positions) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    const Vec3 size = hi - lo;
    const float eps = 1e-4f * std::max({size.x, size.y, size.z});
    if (!(size.x > eps && size.y > eps && size.z > eps)) return std::nullopt;

    // Each triangle to the face whose bound plane holds its three corners and whose outward
    // side its winding faces.
    std::array<int, 6> found{};
    std::array<std::array<const uint32_t*, 2>, 6> triangles{};
    for (size_t t = 0; t < 12; ++t) {
        const uint32_t* tri = &mesh.indices[t * 3];
        const Vec3 a = mesh.positions[tri[0]], b = mesh.positions[tri[1]],
                   c = mesh.positions[tri[2]];
        const Vec3 facing = Cross(b - a, c - a);
        int slot = -1;
        for (int axis = 0; axis < 3 && slot < 0; ++axis)
            for (int side = 0; side < 2 && slot < 0; ++side) {
                const float plane = Axis(side == 0 ? hi : lo, axis);
                const bool on = std::fabs(Axis(a, axis) - plane) <= eps &&
                                std::fabs(Axis(b, axis) - plane) <= eps &&
                                std::fabs(Axis(c, axis) - plane) <= eps;
                const float outward = side == 0 ? Axis(facing, axis) : -Axis(facing, axis);
                if (on && outward > 0) slot = axis * 2 + side;
            }
        if (slot < 0 || found[size_t(slot)] == 2) return std::nullopt;
        triangles[size_t(slot)][size_t(found[size_t(slot)]++)] = tri;
    }

    const bool normals = mesh.normals.size() == n, colors = mesh.colors.size() == n;
    BoxForm box{lo, hi, {}};
    for (int f = 0; f < 6; ++f) {
        std::array<uint32_t, 4> corners;
        if (!FaceCorners(triangles[size_t(f)][0], triangles[size_t(f)][1], corners))
            return std::nullopt;
        const int axis = f / 2;
        const float sign = f % 2 == 0 ? 1.0f : -1.0f;
        const Color first = colors ? mesh.colors[corners[0]] : Color::White();
        for (uint32_t v : corners) {
            if (normals && Axis(mesh.normals[v], axis) * sign < 0.99f * mesh.normals[v].Length())
                return std::nullopt;
            const Color c = colors ? mesh.colors[v] : Color::White();
            if (c.r != first.r || c.g != first.g || c.b != first.b || c.a != first.a)
                return std::nullopt;
        }
        box.colors[size_t(f)] = first;
    }
    return box;
}

}  // namespace Engine
