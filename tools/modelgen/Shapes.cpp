/*
 * Builds triangle meshes for primitives by appending vertices (position, normal, a default third
 * field) and index triples to a local Mesh that is returned by value. Box and Prism are made of
 * Face polygons; Cylinder, Sphere and Capsule describe a profile of rings that Revolve sweeps
 * around Y, with Disk closing flat ends; Torus lays out its own grid. Triangles are wound
 * counter-clockwise seen from outside, to agree with the stored normals. Around Y, angles start at
 * +X and grow towards -Z. The helpers offset their indices by the vertices already present, so
 * several can fill one mesh in turn.
 */
#include "modelgen/Shapes.h"

#include <algorithm>
#include <cmath>

namespace ModelGen::Shapes {
namespace {

constexpr float kPi = 3.14159265358979f;

uint32_t Add(Mesh& mesh, Vec3 p, Vec3 n) {
    mesh.vertices.push_back({p, n, {}});
    return static_cast<uint32_t>(mesh.vertices.size() - 1);
}

void Tri(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// A flat polygon (convex, counter-clockwise seen from its front) with its own vertices.
void Face(Mesh& mesh, std::initializer_list<Vec3> corners) {
    const Vec3* p = corners.begin();
    // The first three corners alone set the normal for the whole face, so they must not lie on one
    // line, and the remaining corners must lie in their plane.
    const Vec3 n = Cross(p[1] - p[0], p[2] - p[0]).Normalized();
    const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
    for (Vec3 c : corners) Add(mesh, c, n);
    // A fan from the first corner: four corners give triangles (0, 1, 2) and (0, 2, 3), which
    // covers the polygon only while it is convex.
    for (uint32_t i = 1; i + 1 < corners.size(); ++i) Tri(mesh, first, first + i, first + i + 1);
}

// A flat disk at height y, facing up (+Y) or down.
void Disk(Mesh& mesh, float radius, float y, bool up, int segments) {
    const Vec3 n{0, up ? 1.0f : -1.0f, 0};
    const uint32_t centre = Add(mesh, {0, y, 0}, n);
    // The rim gets segments + 1 vertices, the last one at the place of the first, so the triangle
    // loop needs no wrap-around. With 4 segments the rim is centre + 1 to centre + 5, and the last
    // triangle uses centre + 4 and centre + 5.
    for (int i = 0; i <= segments; ++i) {
        const float a = 2 * kPi * i / segments;
        Add(mesh, {radius * std::cos(a), y, -radius * std::sin(a)}, n);
    }
    for (int i = 0; i < segments; ++i) {
        const uint32_t a = centre + 1 + i, b = centre + 2 + i;
        // The rim runs counter-clockwise seen from above, so a disk facing down must swap its two
        // rim vertices to keep its front on the -Y side.
        if (up)
            Tri(mesh, centre, a, b);
        else
            Tri(mesh, centre, b, a);
    }
}

// A surface of revolution around Y from a profile of (radius, y, normal radius, normal y) rings;
// the profile runs from bottom to top.
struct Ring {
    float r, y, nr, ny;
};
// Adds one row of segments + 1 vertices per ring, then joins neighbouring rows with two triangles
// per cell. Neighbouring cells share vertices, so shading is smooth along and around the surface.
// A profile that ran from top to bottom would turn the triangles inside out.
void Revolve(Mesh& mesh, const std::vector<Ring>& profile, int segments) {
    const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
    for (const Ring& ring : profile) {
        for (int i = 0; i <= segments; ++i) {
            const float a = 2 * kPi * i / segments;
            const float c = std::cos(a), s = -std::sin(a);
            Add(mesh, {ring.r * c, ring.y, ring.r * s},
                Vec3{ring.nr * c, ring.ny, ring.nr * s}.Normalized());
        }
    }
    const uint32_t stride = segments + 1;
    for (size_t k = 0; k + 1 < profile.size(); ++k) {
        for (int i = 0; i < segments; ++i) {
            // In each cell, a and b lie on the lower ring, c and d straight above them on the next
            // one.
            const uint32_t a = first + k * stride + i, b = a + 1;
            const uint32_t c = a + stride, d = c + 1;
            // Counter-clockwise from outside: angle grows towards -Z (a right-handed turn).
            if (profile[k].r > 1e-6f) Tri(mesh, a, b, d);
            // A ring shrunk to a point would give triangles of no area, so the one with its edge
            // on that ring is left out. The test is against 1e-6 and not 0 because the cosine at a
            // sphere's pole is a tiny non-zero float.
            if (profile[k + 1].r > 1e-6f) Tri(mesh, a, d, c);
        }
    }
}

}  // namespace

Mesh Box(Vec3 s) {
    Mesh mesh;
    const float x = s.x / 2, y = s.y / 2, z = s.z / 2;
    Face(mesh, {{-x, -y, z}, {x, -y, z}, {x, y, z}, {-x, y, z}});      // +Z
    Face(mesh, {{x, -y, -z}, {-x, -y, -z}, {-x, y, -z}, {x, y, -z}});  // -Z
    Face(mesh, {{x, -y, z}, {x, -y, -z}, {x, y, -z}, {x, y, z}});      // +X
    Face(mesh, {{-x, -y, -z}, {-x, -y, z}, {-x, y, z}, {-x, y, -z}});  // -X
    Face(mesh, {{-x, y, z}, {x, y, z}, {x, y, -z}, {-x, y, -z}});      // +Y
    Face(mesh, {{-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {-x, -y, z}});  // -Y
    return mesh;
}

Mesh Cylinder(float rb, float rt, float h, int segments) {
    Mesh mesh;
    // Side normal of a frustum: perpendicular to the slanted side line.
    const float slope = (rb - rt) / std::max(h, 1e-6f);
    // The normal leans up when the bottom is wider: radii 0.5 and 0.25 with height 0.5 give a
    // slope of 0.5, thus a normal along (1, 0.5) before normalizing. The lower bound on h avoids a
    // division by zero.
    Revolve(mesh, {{rb, -h / 2, 1, slope}, {rt, h / 2, 1, slope}}, segments);
    if (rb > 0) Disk(mesh, rb, -h / 2, false, segments);
    if (rt > 0) Disk(mesh, rt, h / 2, true, segments);
    return mesh;
}

Mesh Sphere(float radius, int segments, int rings, bool hemisphere) {
    Mesh mesh;
    std::vector<Ring> profile;
    // A hemisphere skips the lower rings: with 8 rings it starts at k = 4, where phi is 0 and the
    // ring lies in the plane of the closing disk.
    const int from = hemisphere ? rings / 2 : 0;
    for (int k = from; k <= rings; ++k) {
        const float phi = -kPi / 2 + kPi * k / rings;  // from the bottom pole up
        const float c = std::cos(phi), s = std::sin(phi);
        profile.push_back({radius * c, radius * s, c, s});
    }
    Revolve(mesh, profile, segments);
    if (hemisphere) Disk(mesh, radius, 0, false, segments);
    return mesh;
}

Mesh Capsule(float radius, float height, int segments) {
    Mesh mesh;
    std::vector<Ring> profile;
    // A quarter circle gets a quarter of the segments, so its steps match those around the axis:
    // 16 segments give 4 steps per cap. Two is the least that still looks round.
    const int cap = std::max(2, segments / 4);
    for (int k = 0; k <= cap; ++k) {  // bottom half sphere
        const float phi = -kPi / 2 + (kPi / 2) * k / cap;
        profile.push_back({radius * std::cos(phi), -height / 2 + radius * std::sin(phi),
                           std::cos(phi), std::sin(phi)});
    }
    // No ring is added for the straight part: Revolve joins the last ring below, at -height / 2,
    // to the first one here, at height / 2, and both have horizontal normals.
    for (int k = 0; k <= cap; ++k) {  // top half sphere (its first ring ends the straight part)
        const float phi = (kPi / 2) * k / cap;
        profile.push_back({radius * std::cos(phi), height / 2 + radius * std::sin(phi),
                           std::cos(phi), std::sin(phi)});
    }
    Revolve(mesh, profile, segments);
    return mesh;
}

Mesh Torus(float radius, float tube, int segments, int sides, float arcDegrees) {
    Mesh mesh;
    const float arc = std::clamp(arcDegrees, 1.0f, 360.0f) * kPi / 180;
    const bool closed = arcDegrees >= 360;
    for (int i = 0; i <= segments; ++i) {
        const float u = arc * i / segments;
        const Vec3 dir{std::cos(u), 0, -std::sin(u)};
        for (int j = 0; j <= sides; ++j) {
            const float v = 2 * kPi * j / sides;
            const Vec3 n = dir * std::cos(v) + Vec3{0, std::sin(v), 0};
            Add(mesh, dir * radius + n * tube, n);
        }
    }
    // Index 0 is the first grid vertex because the mesh was empty. Here b is the next vertex
    // around the tube and c the next along the arc, the other way round from Revolve, hence the
    // different winding.
    const uint32_t stride = sides + 1;
    for (int i = 0; i < segments; ++i) {
        for (int j = 0; j < sides; ++j) {
            const uint32_t a = i * stride + j, b = a + 1, c = a + stride, d = c + 1;
            Tri(mesh, a, c, d);
            Tri(mesh, a, d, b);
        }
    }
    if (!closed) {  // close both ends of the arc so the surface stays solid for ray casts
        for (int end = 0; end < 2; ++end) {
            const float u = end == 0 ? 0 : arc;
            const Vec3 dir{std::cos(u), 0, -std::sin(u)};
            // The direction in which u grows. The start cap faces against it and the end cap along
            // it, so both look out of the tube, and their windings are opposite too.
            const Vec3 tangent{-std::sin(u), 0, -std::cos(u)};
            const Vec3 n = end == 0 ? -tangent : tangent;
            const uint32_t centre = Add(mesh, dir * radius, n);
            for (int j = 0; j <= sides; ++j) {
                const float v = 2 * kPi * j / sides;
                Add(mesh, dir * radius + (dir * std::cos(v) + Vec3{0, std::sin(v), 0}) * tube, n);
            }
            for (int j = 0; j < sides; ++j) {
                if (end == 0)
                    Tri(mesh, centre, centre + 1 + j, centre + 2 + j);
                else
                    Tri(mesh, centre, centre + 2 + j, centre + 1 + j);
            }
        }
    }
    return mesh;
}

Mesh Prism(Vec3 s) {
    Mesh mesh;
    const float x = s.x / 2, y = s.y / 2, z = s.z / 2;
    const Vec3 fl{-x, -y, z}, fr{x, -y, z}, ft{0, y, z};
    const Vec3 bl{-x, -y, -z}, br{x, -y, -z}, bt{0, y, -z};
    // Each face adds its own copies of the six corner points, 18 vertices in all, so the edges
    // stay sharp and Face works out the slanted normals itself.
    Face(mesh, {fl, fr, ft});
    Face(mesh, {br, bl, bt});
    Face(mesh, {fr, br, bt, ft});
    Face(mesh, {bl, fl, ft, bt});
    Face(mesh, {bl, br, fr, fl});
    return mesh;
}

}  // namespace ModelGen::Shapes
