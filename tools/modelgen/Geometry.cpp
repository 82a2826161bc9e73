/*
 * Implements the affine transforms and mesh merging that model building rests on. Transforms
 * compose right to left, so a chain of placements collapses into one matrix and one translation.
 * Mesh::Append sends positions through Point and normals through Normal; both Append and Normal
 * consult the determinant's sign, which keeps winding and normals in agreement when a part is
 * mirrored.
 */
#include "modelgen/Geometry.h"

#include <algorithm>
#include <limits>

namespace ModelGen {

Transform Transform::Translate(Vec3 v) {
    Transform r;
    r.t = v;
    return r;
}

Transform Transform::Scale(Vec3 s) {
    Transform r;
    r.m = {s.x, 0, 0, 0, s.y, 0, 0, 0, s.z};
    return r;
}

Transform Transform::EulerDegrees(Vec3 d) {
    constexpr float kDeg = 3.14159265358979f / 180.0f;
    const float cx = std::cos(d.x * kDeg), sx = std::sin(d.x * kDeg);
    const float cy = std::cos(d.y * kDeg), sy = std::sin(d.y * kDeg);
    const float cz = std::cos(d.z * kDeg), sz = std::sin(d.z * kDeg);
    Transform rx, ry, rz;
    // Positive angles follow the right-hand rule: 90 degrees about Y takes +Z to +X.
    rx.m = {1, 0, 0, 0, cx, -sx, 0, sx, cx};
    ry.m = {cy, 0, sy, 0, 1, 0, -sy, 0, cy};
    rz.m = {cz, -sz, 0, sz, cz, 0, 0, 0, 1};
    return ry * rx * rz;
}

Transform Transform::operator*(const Transform& o) const {
    Transform r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r.m[i * 3 + j] = m[i * 3 + 0] * o.m[0 * 3 + j] + m[i * 3 + 1] * o.m[1 * 3 + j] +
                             m[i * 3 + 2] * o.m[2 * 3 + j];
        }
    }
    // o's translation passes through this whole transform, so Scale(2,2,2) * Translate(1,0,0) ends
    // with t = (2,0,0).
    r.t = Point(o.t);
    return r;
}

Vec3 Transform::Direction(Vec3 d) const {
    return {m[0] * d.x + m[1] * d.y + m[2] * d.z, m[3] * d.x + m[4] * d.y + m[5] * d.z,
            m[6] * d.x + m[7] * d.y + m[8] * d.z};
}

Vec3 Transform::Point(Vec3 p) const {
    return Direction(p) + t;
}

float Transform::Determinant() const {
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
           m[2] * (m[3] * m[7] - m[4] * m[6]);
}

Vec3 Transform::Normal(Vec3 n) const {
    // Cofactor matrix = determinant * inverse transpose; its direction is all a normal needs.
    const float c00 = m[4] * m[8] - m[5] * m[7], c01 = m[5] * m[6] - m[3] * m[8],
                c02 = m[3] * m[7] - m[4] * m[6];
    const float c10 = m[2] * m[7] - m[1] * m[8], c11 = m[0] * m[8] - m[2] * m[6],
                c12 = m[1] * m[6] - m[0] * m[7];
    const float c20 = m[1] * m[5] - m[2] * m[4], c21 = m[2] * m[3] - m[0] * m[5],
                c22 = m[0] * m[4] - m[1] * m[3];
    Vec3 r{c00 * n.x + c01 * n.y + c02 * n.z, c10 * n.x + c11 * n.y + c12 * n.z,
           c20 * n.x + c21 * n.y + c22 * n.z};
    // A negative determinant leaves the cofactor result pointing backwards. Scale(-1,1,1) has the
    // cofactor diagonal (1,-1,-1), which would keep (1,0,0) unchanged; negating gives the mirrored
    // (-1,0,0).
    if (Determinant() < 0) r = -r;
    return r.Normalized();
}

void Mesh::Append(const Mesh& part, const Transform& transform, Color color) {
    // Taken before the vertices are added, because part's indices count from its own first vertex.
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    for (const Vertex& v : part.vertices) {
        vertices.push_back({transform.Point(v.position), transform.Normal(v.normal), color});
    }
    // Mirroring turns counter-clockwise triangles clockwise, so the last two corners swap to
    // restore them.
    const bool flip = transform.Determinant() < 0;
    for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        indices.push_back(base + part.indices[i]);
        indices.push_back(base + part.indices[i + (flip ? 2 : 1)]);
        indices.push_back(base + part.indices[i + (flip ? 1 : 2)]);
    }
}

void Mesh::Bounds(Vec3& min, Vec3& max) const {
    // Starting inverted lets the first vertex set both corners; an empty mesh keeps min at
    // +infinity and max at -infinity.
    constexpr float kInf = std::numeric_limits<float>::infinity();
    min = {kInf, kInf, kInf};
    max = {-kInf, -kInf, -kInf};
    for (const Vertex& v : vertices) {
        min = {std::min(min.x, v.position.x), std::min(min.y, v.position.y),
               std::min(min.z, v.position.z)};
        max = {std::max(max.x, v.position.x), std::max(max.y, v.position.y),
               std::max(max.z, v.position.z)};
    }
}

}  // namespace ModelGen
