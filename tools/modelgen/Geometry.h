#pragma once
// Small math and the triangle mesh that modelgen builds. Kept local to the tool so building
// content never waits on the engine.
//
// Conventions match the game's: right-handed, +Y up, counter-clockwise front faces, Euler angles
// in degrees applied Z first, then X, then Y. Colours are linear RGBA (as glTF's COLOR_0).

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace ModelGen {

struct Vec3 {
    float x = 0, y = 0, z = 0;
    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3 operator-() const { return {-x, -y, -z}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec3 Normalized() const {
        const float l = Length();
        return l > 1e-20f ? *this * (1.0f / l) : Vec3{0, 1, 0};
    }
};
inline float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
};

// Affine transform: 3x3 linear part (row-major) plus translation.
struct Transform {
    std::array<float, 9> m{1, 0, 0, 0, 1, 0, 0, 0, 1};
    Vec3 t;

    static Transform Translate(Vec3 v);
    static Transform Scale(Vec3 s);
    static Transform EulerDegrees(Vec3 degrees);  // Z, then X, then Y

    Transform operator*(const Transform& o) const;  // o first, then this
    Vec3 Point(Vec3 p) const;
    Vec3 Direction(Vec3 d) const;
    // Transforms a surface normal (inverse transpose of the linear part), normalised.
    Vec3 Normal(Vec3 n) const;
    float Determinant() const;
};

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Color color;
};

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle, counter-clockwise front faces

    // Adds `part` transformed and coloured; a mirroring transform keeps its faces outward.
    void Append(const Mesh& part, const Transform& transform, Color color);
    size_t TriangleCount() const { return indices.size() / 3; }
    void Bounds(Vec3& min, Vec3& max) const;
};

}  // namespace ModelGen
