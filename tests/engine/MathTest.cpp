/*
 * Checks the rotation and matrix conventions by applying each result to known vectors and
 * comparing within a tolerance.
 */
#include "engine/math/Math.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(MathEuler, AppliesZThenXThenY) {
    // Z 90 turns +X into +Y; X 90 then turns +Y into +Z; Y 90 turns +Z into +X.
    Quat q = Quat::FromEuler(90, 90, 90);
    // The vector goes from X to Y to Z and back to X. Turning about X, then Y, then Z would give
    // -Z instead.
    ExpectNear(q * Vec3{1, 0, 0}, {1, 0, 0});
    ExpectNear(Quat::FromEuler(0, 90, 0) * Vec3{0, 0, -1}, {-1, 0, 0});
}

TEST(MathEuler, RoundTripsThroughQuaternion) {
    struct Case {
        Vec3 euler;
    } cases[] = {{{10, 20, 30}}, {{350, 45, 5}}, {{0, 270, 0}}, {{80, 190, 300}}, {{0, 0, 0}}};
    for (const Case& c : cases) {
        Vec3 back = Quat::FromEuler(c.euler).ToEuler();
        Quat a = Quat::FromEuler(c.euler), b = Quat::FromEuler(back);
        // A quaternion and its negative are the same rotation, so the absolute dot product is
        // compared with 1.
        EXPECT_NEAR(std::fabs(Dot(a, b)), 1.0f, 1e-5f) << c.euler.x << "," << c.euler.y;
        ExpectNear(back, c.euler, 1e-2f);
    }
}

TEST(MathLook, LookRotationPointsForwardAlongDirection) {
    Quat q = Quat::LookRotation(Vec3{1, 0, 0});
    ExpectNear(q * Vec3::Forward(), {1, 0, 0});
    ExpectNear(q * Vec3::Up(), {0, 1, 0});
    Mat4 view = Mat4::LookAt({0, 0.6f, 3}, {0, 0.6f, 0});
    // The eye sits at z 3 and the target 3 units ahead; view space looks down -Z, which puts the
    // target at -3.
    ExpectNear(view.MultiplyPoint({0, 0.6f, 0}), {0, 0, -3});
}

TEST(MathMatrix, TrsInverseUndoesTransform) {
    Mat4 m = Mat4::TRS({1, 2, 3}, Quat::FromEuler(30, 40, 50), {2, 2, 2});
    Vec3 p{0.5f, -1, 4};
    ExpectNear(m.Inverse().MultiplyPoint(m.MultiplyPoint(p)), p);
}
