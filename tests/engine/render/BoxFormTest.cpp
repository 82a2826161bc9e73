// The box form: which meshes are recognised as boxes, and the faces and colours taken from them.

#include <gtest/gtest.h>

#include <functional>

#include "engine/assets/Primitives.h"
#include "engine/render/BoxForm.h"

using namespace Engine;

namespace {

// A unit cube whose face slot f (+X -X +Y -Y +Z -Z) has colour (f / 10, 0.5, 1 - f / 10).
MeshData ColouredCube() {
    MeshData m = Primitives::Cube(1.0f);
    m.colors.resize(m.positions.size());
    for (size_t v = 0; v < m.positions.size(); ++v) {
        // Faces don't share vertices, so each vertex normal points along one axis and picks a
        // single slot; whatever passes no test is -Z, slot 5.
        const Vec3 n = m.normals[v];
        const int f = n.x > 0.5f    ? 0
                      : n.x < -0.5f ? 1
                      : n.y > 0.5f  ? 2
                      : n.y < -0.5f ? 3
                      : n.z > 0.5f  ? 4
                                    : 5;
        // Red and blue differ from slot to slot, e.g. slot 3 gets (0.3, 0.5, 0.7), so colours
        // returned in the wrong face order show up.
        m.colors[v] = Color(float(f) / 10, 0.5f, 1 - float(f) / 10);
    }
    return m;
}

TEST(BoxForm, ColouredCubeGivesItsBoundsAndFaceColours) {
    MeshData m = ColouredCube();
    // The cube spans -0.5 to 0.5, so scaling gives -0.03 to 0.03 and the shift makes x start at
    // -0.02 and y end at 0.01. Normals stay valid under a uniform positive scale and a move.
    for (Vec3& p : m.positions) p = p * 0.06f + Vec3{0.01f, -0.02f, 0.0f};
    const std::optional<BoxForm> box = FindBoxForm(m);
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->low.x, -0.02f, 1e-6f);
    EXPECT_NEAR(box->high.y, 0.01f, 1e-6f);
    EXPECT_NEAR(box->high.z, 0.03f, 1e-6f);
    for (int f = 0; f < 6; ++f) {
        EXPECT_FLOAT_EQ(box->colors[size_t(f)].r, float(f) / 10) << "face " << f;
        EXPECT_FLOAT_EQ(box->colors[size_t(f)].b, 1 - float(f) / 10) << "face " << f;
    }
}

// Meshes a box draw would get wrong are drawn as they are instead.
TEST(BoxForm, MeshesThatAreNotPlainBoxesAreRefused) {
    struct Case {
        const char* name;
        std::function<void(MeshData&)> change;
        // Whether FindBoxForm should still return a box after the change.
        bool box;
    };
    // Each refused case spoils one property of a cube that the first case shows is accepted. 33
    // indices leave 11 of the 12 triangles, and index 24 is one past the last of the 24 vertices.
    const Case cases[] = {
        {"the cube itself", [](MeshData&) {}, true},
        {"no colours, no normals",
         [](MeshData& m) {
             m.colors.clear();
             m.normals.clear();
         },
         true},
        {"a face of two colours", [](MeshData& m) { m.colors[0] = Color(0, 0, 0); }, false},
        {"a corner off its face's plane", [](MeshData& m) { m.positions[0].x *= 0.5f; }, false},
        {"inside out",
         [](MeshData& m) {
             // Swapping two corners reverses each triangle's winding while the normals still point
             // outward, so the winding alone must cause the refusal.
             for (size_t i = 0; i < m.indices.size(); i += 3)
                 std::swap(m.indices[i + 1], m.indices[i + 2]);
         },
         false},
        {"a normal across its face",
         [](MeshData& m) {
             // Still a unit normal, but no longer perpendicular to the face that vertex 0 belongs
             // to.
             m.normals[0] = {0, 0, 1};
         },
         false},
        {"a triangle too few", [](MeshData& m) { m.indices.resize(33); }, false},
        {"an index out of range", [](MeshData& m) { m.indices[5] = 24; }, false},
        {"flat",
         [](MeshData& m) {
             // With no height the top and bottom coincide and the side triangles have zero area.
             for (Vec3& p : m.positions) p.y = 0;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh cube per case keeps one change from leaking into the next.
        MeshData m = ColouredCube();
        c.change(m);
        EXPECT_EQ(FindBoxForm(m).has_value(), c.box);
    }
}

}  // namespace
