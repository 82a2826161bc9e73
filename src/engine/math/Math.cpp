/*
 * Implements the heavier quaternion and matrix operations. Rotations pass between three forms:
 * Mat4::Rotation expands a quaternion into a matrix, ToEuler reads angles back out of that matrix,
 * and LookRotation builds a basis and converts it to a quaternion. The matrix builders start from
 * a default Mat4, which is the identity, and write only the elements that differ. LookAt combines
 * these pieces and inverts the result.
 */
#include "engine/math/Math.h"

namespace Engine {

float Dot(Quat a, Quat b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// Expects unit quaternions; t is not clamped. The weights are sines of the partial angles: for d =
// 0 (theta 90 degrees) and t = 0.5 both are about 0.707, which keeps the result at unit length.
Quat Slerp(Quat a, Quat b, float t) {
    float d = Dot(a, b);
    // q and -q are the same rotation, so flipping b's sign makes the blend take the shorter arc.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal inputs sin(theta) approaches 0 and the division below would lose its
    // precision. A straight blend is close enough there, but has to be normalised.
    if (d > 0.9995f) {
        Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
               a.w + (b.w - a.w) * t};
        return r.Normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

namespace {
// std::fmod keeps the sign: -370 gives -10, then 350. The last test is needed because a tiny
// negative remainder plus 360 rounds to exactly 360, which must become 0.
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
}  // namespace

Vec3 Quat::ToEuler() const {
    // R = Ry * Rx * Rz. Row 1, column 2 of R is -sin(x); the rest follows from that.
    Mat4 r = Mat4::Rotation(Normalized());
    float sx = -r.At(1, 2);
    // Rounding can push the value slightly past 1, where std::asin returns NaN.
    sx = Clamp(sx, -1.0f, 1.0f);
    float ex, ey, ez;
    ex = std::asin(sx);
    // Both arguments of each atan2 carry the factor cos(x), which cancels in the ratio. Near x =
    // ±90 degrees that factor vanishes and the ratios mean nothing, hence the other branch.
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(r.At(0, 2), r.At(2, 2));
        ez = std::atan2(r.At(1, 0), r.At(1, 1));
    } else {
        // Gimbal lock: put all the remaining rotation into Y.
        ey = std::atan2(-r.At(2, 0), r.At(0, 0));
        ez = 0;
    }
    return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

// Builds three perpendicular unit axes, then reads the quaternion from the matrix they form. A
// zero forward gives the identity.
Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 back = (-forward).Normalized();  // local +Z
    if (back.SqrLength() == 0) return Identity();
    Vec3 right = Cross(up, back);
    // An up parallel to the view direction leaves no cross product, so world Z is tried instead.
    // If that fails too, back lies along Z and X is certain to be perpendicular.
    if (right.SqrLength() < 1e-12f) right = Cross(Vec3{0, 0, 1}, back);
    if (right.SqrLength() < 1e-12f) right = Vec3{1, 0, 0};
    right = right.Normalized();
    // Already unit length, as back and right are perpendicular unit vectors.
    Vec3 newUp = Cross(back, right);
    // Columns of the rotation matrix are right, up, back.
    float m00 = right.x, m01 = newUp.x, m02 = back.x;
    float m10 = right.y, m11 = newUp.y, m12 = back.y;
    float m20 = right.z, m21 = newUp.z, m22 = back.z;
    // Each branch divides by s, four times the component it solves first, and the tests select one
    // that is well away from 0. Looking towards +Z gives the diagonal -1, 1, -1 and trace -1, so
    // the m11 branch runs: s = 4 and y = 1, a half turn about Y.
    float trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

// The product applies b first, then this matrix.
Mat4 Mat4::operator*(const Mat4& b) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += At(row, k) * b.At(k, c);
            r.At(row, c) = s;
        }
    return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z + At(0, 3) * v.w,
            At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z + At(1, 3) * v.w,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z + At(2, 3) * v.w,
            At(3, 0) * v.x + At(3, 1) * v.y + At(3, 2) * v.z + At(3, 3) * v.w};
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    Vec4 r = *this * Vec4(p, 1.0f);
    // Skips the division for affine matrices, where w is 1, and for w = 0, where the undivided
    // coordinates are returned.
    if (r.w != 0 && r.w != 1) return {r.x / r.w, r.y / r.w, r.z / r.w};
    return r.xyz();
}

// With w = 0 the translation column drops out, so only rotation and scale act.
Vec3 Mat4::MultiplyVector(Vec3 v) const {
    return (*this * Vec4(v, 0.0f)).xyz();
}

Mat4 Mat4::Transposed() const {
    Mat4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.At(i, j) = At(j, i);
    return r;
}

// Computes the transposed cofactors and divides them by the determinant. The index pattern holds
// for row-major and column-major storage alike, because transposing and inverting can be swapped.
Mat4 Mat4::Inverse() const {
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first column, reusing the cofactors already in inv.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // A determinant of exactly 0 has no inverse; the caller gets the identity.
    if (det == 0) return r;
    float invDet = 1.0f / det;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * invDet;
    return r;
}

Mat4 Mat4::Translation(Vec3 t) {
    Mat4 r;
    r.At(0, 3) = t.x;
    r.At(1, 3) = t.y;
    r.At(2, 3) = t.z;
    return r;
}

// Needs a unit quaternion, as nothing is normalised here; ToEuler normalises before it calls this.
Mat4 Mat4::Rotation(Quat q) {
    Mat4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.At(0, 0) = 1 - 2 * (yy + zz);
    r.At(0, 1) = 2 * (xy - wz);
    r.At(0, 2) = 2 * (xz + wy);
    r.At(1, 0) = 2 * (xy + wz);
    r.At(1, 1) = 1 - 2 * (xx + zz);
    r.At(1, 2) = 2 * (yz - wx);
    r.At(2, 0) = 2 * (xz - wy);
    r.At(2, 1) = 2 * (yz + wx);
    r.At(2, 2) = 1 - 2 * (xx + yy);
    return r;
}

Mat4 Mat4::Scaling(Vec3 s) {
    Mat4 r;
    r.At(0, 0) = s.x;
    r.At(1, 1) = s.y;
    r.At(2, 2) = s.z;
    return r;
}

// Equals Translation * Rotation * Scaling without the two products: scaling on the right just
// multiplies the rotation's columns. Points are scaled first, then rotated, then moved.
Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
    Mat4 r = Rotation(q);
    for (int row = 0; row < 3; ++row) {
        r.At(row, 0) *= s.x;
        r.At(row, 1) *= s.y;
        r.At(row, 2) *= s.z;
    }
    r.At(0, 3) = t.x;
    r.At(1, 3) = t.y;
    r.At(2, 3) = t.z;
    return r;
}

// f is the cotangent of half the vertical angle, so 90 degrees gives 1. With zNear 1 and zFar 3
// the depth terms are -2 and -3: z = -1 maps to -1 and z = -3 to 1 after the divide.
Mat4 Mat4::Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
    float f = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
    Mat4 r;
    r.At(0, 0) = f / aspect;
    r.At(1, 1) = f;
    r.At(2, 2) = (zFar + zNear) / (zNear - zFar);
    r.At(2, 3) = 2 * zFar * zNear / (zNear - zFar);
    // Makes the resulting w equal to -z, the distance in front of the eye; the identity's 1 in the
    // corner must be cleared for that.
    r.At(3, 2) = -1;
    r.At(3, 3) = 0;
    return r;
}

// Maps each range linearly to -1..1, so the two bounds of a pair must differ. With l = 0 and r_ =
// 200, x = 50 becomes 0.5 - 1 = -0.5.
Mat4 Mat4::Orthographic(float l, float r_, float b, float t, float n, float f) {
    Mat4 r;
    r.At(0, 0) = 2 / (r_ - l);
    r.At(1, 1) = 2 / (t - b);
    r.At(2, 2) = -2 / (f - n);
    r.At(0, 3) = -(r_ + l) / (r_ - l);
    r.At(1, 3) = -(t + b) / (t - b);
    r.At(2, 3) = -(f + n) / (f - n);
    return r;
}

// Builds the eye's placement in the world and inverts it, which takes world points into the eye's
// frame. If target equals eye, LookRotation falls back to the identity and the view faces -Z.
Mat4 Mat4::LookAt(Vec3 eye, Vec3 target, Vec3 up) {
    Quat rot = Quat::LookRotation(target - eye, up);
    return (Mat4::Translation(eye) * Mat4::Rotation(rot)).Inverse();
}

}  // namespace Engine
