/*
 * Replaces a mesh by one box over its bounds, with a colour per side. Each triangle is matched to
 * the axis directions it faces, a ray from its centre tells whether another triangle covers it,
 * and the uncovered ones feed a running mean for that side. The work can grow with the square of
 * the triangle count.
 */
#include "modelgen/Simplify.h"

#include <array>
#include <cmath>

#include "modelgen/Shapes.h"

namespace ModelGen {
namespace {

// Whether the ray from `origin` along `dir` meets triangle (a, b, c) in front of it
// (Moller-Trumbore, both sides).
bool RayHits(Vec3 origin, Vec3 dir, Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 e1 = b - a, e2 = c - a;
    const Vec3 p = Cross(dir, e2);
    const float det = Dot(e1, p);
    // The ray runs parallel to the triangle, or the triangle has no area; dividing by `det` would
    // give no usable result.
    if (std::fabs(det) < 1e-12f) return false;
    const float inv = 1.0f / det;
    const Vec3 s = origin - a;
    const float u = Dot(s, p) * inv;
    if (u < 0 || u > 1) return false;
    const Vec3 q = Cross(s, e1);
    const float v = Dot(dir, q) * inv;
    if (v < 0 || u + v > 1) return false;
    // The small threshold drops triangles behind the origin and those that merely touch it.
    return Dot(e2, q) * inv > 1e-6f;
}

}  // namespace

Mesh SimplifyToBox(const Mesh& mesh) {
    Vec3 min, max;
    mesh.Bounds(min, max);
    // The faces of Shapes::Box, in its order.
    const std::array<Vec3, 6> sides = {Vec3{0, 0, 1},  Vec3{0, 0, -1}, Vec3{1, 0, 0},
                                       Vec3{-1, 0, 0}, Vec3{0, 1, 0},  Vec3{0, -1, 0}};
    std::array<Color, 6> colors;
    std::array<float, 6> weights{};
    const size_t triangles = mesh.TriangleCount();
    for (size_t t = 0; t < triangles; ++t) {
        const Vertex& a = mesh.vertices[mesh.indices[3 * t]];
        const Vertex& b = mesh.vertices[mesh.indices[3 * t + 1]];
        const Vertex& c = mesh.vertices[mesh.indices[3 * t + 2]];
        const Vec3 cross = Cross(b.position - a.position, c.position - a.position);
        const float area = cross.Length() / 2;
        if (area <= 0) continue;
        const Vec3 n = cross.Normalized();
        const Vec3 centre = (a.position + b.position + c.position) * (1.0f / 3);
        for (size_t s = 0; s < sides.size(); ++s) {
            // 0.7 is just under cos 45 degrees (0.707), so a 45-degree slope counts for both sides
            // it faces. A face turned equally to three axes (0.577) counts for none.
            if (Dot(n, sides[s]) < 0.7f) continue;
            bool covered = false;
            // Only the centre is tested, so a partly covered triangle counts either in full or not
            // at all.
            for (size_t o = 0; o < triangles && !covered; ++o)
                covered =
                    o != t && RayHits(centre, sides[s], mesh.vertices[mesh.indices[3 * o]].position,
                                      mesh.vertices[mesh.indices[3 * o + 1]].position,
                                      mesh.vertices[mesh.indices[3 * o + 2]].position);
            if (covered) continue;
            const Color col{(a.color.r + b.color.r + c.color.r) / 3,
                            (a.color.g + b.color.g + c.color.g) / 3,
                            (a.color.b + b.color.b + c.color.b) / 3, 1};
            Color& sum = colors[s];
            const float w = weights[s];
            // Running mean weighted by area: red 1.0 over area 1, joined by red 0.2 over area 3,
            // gives (1.0 + 0.6) / 4 = 0.4.
            sum = {(sum.r * w + col.r * area) / (w + area), (sum.g * w + col.g * area) / (w + area),
                   (sum.b * w + col.b * area) / (w + area), 1};
            weights[s] = w + area;
        }
    }
    // A side nothing faces (an open model) takes the mean of the sides seen.
    Color mean{0, 0, 0, 1};
    int seen = 0;
    for (size_t s = 0; s < sides.size(); ++s) {
        if (weights[s] <= 0) continue;
        mean = {mean.r + colors[s].r, mean.g + colors[s].g, mean.b + colors[s].b, 1};
        ++seen;
    }
    // Each seen side counts equally here, whatever its area. With none seen the mean stays black
    // and the division is skipped.
    if (seen) mean = {mean.r / float(seen), mean.g / float(seen), mean.b / float(seen), 1};
    Mesh box;
    box.Append(Shapes::Box(max - min), Transform::Translate((min + max) * 0.5f), Color{});
    for (size_t v = 0; v < box.vertices.size(); ++v) {
        // The box has four vertices per face in the order of `sides`, so vertices 8 to 11 belong
        // to side 2, which is +X.
        const size_t side = v / 4;
        box.vertices[v].color = weights[side] > 0 ? colors[side] : mean;
    }
    return box;
}

}  // namespace ModelGen
