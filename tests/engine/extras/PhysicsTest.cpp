/*
 * Casts rays at box, sphere and mesh colliders and checks which one is hit, how far away and with
 * what normal. The fixture puts one turned, scaled and moved mesh box into an active scene; its
 * world faces lie at z = -3 and z = -7, x = -1 and x = 1, y = -1 and y = 1, and the expected
 * distances follow from these. Later tests change transforms, layers or the active state between
 * casts, with no call to refresh anything, so each cast must see the current state.
 */
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"

using namespace Engine;

namespace {

// Closed box mesh centred on the origin with half extents `h` (12 triangles, outward faces).
std::shared_ptr<MeshData> BoxMesh(Vec3 h) {
    // Bits 0, 1 and 2 of the corner index choose the sign of x, y and z: corner 5, binary 101, is
    // (+x, -y, +z). The quad table relies on this numbering.
    auto mesh = std::make_shared<MeshData>();
    mesh->name = "box";
    for (int i = 0; i < 8; ++i)
        mesh->positions.push_back(
            {(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
    // Corners are listed so that the winding faces outward. In {0, 2, 3, 1} the edges run along +Y
    // and then +X, whose cross product is -Z, the outward side of that face. Reordering a row
    // would flip its normal.
    const uint32_t quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                  {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    // Each quad is split along the diagonal from its first to its third corner, which keeps the
    // winding of both triangles; six quads give 36 indices.
    for (const auto& q : quads)
        for (uint32_t k : {q[0], q[1], q[2], q[0], q[2], q[3]}) mesh->indices.push_back(k);
    return mesh;
}

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Layer filters are bit masks, not layer numbers, so a layer has to go through MaskOf before it
// reaches Raycast.
const uint32_t kLevelObj = Layers::MaskOf(Layers::LevelObj);

class PhysicsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Scene::SetActive(&scene);
        // A 2 x 1 x 1 box turned a quarter about Y and doubled in size: its long axis now runs
        // along world Z (half extent 2), its short axes along X and Y (half extent 1).
        model = GameObject::Create("Model");
        model->SetLayer(Layers::LevelObj);
        model->transform()->SetLocalPosition({0, 0, -5});
        model->transform()->SetLocalRotation(Quat::AngleAxis(90, {0, 1, 0}));
        model->transform()->SetLocalScale({2, 2, 2});
        collider = model->AddComponent<MeshCollider>();
        collider->SetMesh(BoxMesh({1, 0.5f, 0.5f}));
    }
    // Clears the global pointer before the scene member it refers to is destroyed.
    void TearDown() override { Scene::SetActive(nullptr); }

    Scene scene{"physics"};
    GameObject* model = nullptr;
    MeshCollider* collider = nullptr;
};

// The mesh is centred at z = -5 with a half extent of 2 along the ray, so a ray from the origin
// meets it at 3 and one from z = -20 at 13. The side ray starts at x = 5 and meets the face at x =
// 1 after 4.
TEST_F(PhysicsFixture, RaycastAgainstTurnedScaledMovedMesh) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The distance and normal are read only for cases that hit; misses carry placeholders there.
    struct Case {
        const char* what;
        Vec3 origin, direction;
        float maxDistance;
        uint32_t mask;
        bool hits;
        float distance;
        Vec3 normal;
    };
    const Case cases[] = {
        {"front face along the long axis",
         {0, 0, 0},
         {0, 0, -1},
         100,
         kLevelObj,
         true,
         3,
         {0, 0, 1}},
        {"side face", {5, 0, -5}, {-1, 0, 0}, 100, kLevelObj, true, 4, {1, 0, 0}},
        {"back face from behind", {0, 0, -20}, {0, 0, 1}, 100, kLevelObj, true, 13, {0, 0, -1}},
        {"direction of any length", {0, 0, 0}, {0, 0, -7}, 100, kLevelObj, true, 3, {0, 0, 1}},
        {"just long enough", {0, 0, 0}, {0, 0, -1}, 3.01f, kLevelObj, true, 3, {0, 0, 1}},
        {"endless ray", {0, 0, 0}, {0, 0, -1}, inf, kLevelObj, true, 3, {0, 0, 1}},
        {"mask with every layer",
         {0, 0, 0},
         {0, 0, -1},
         100,
         Layers::Everything,
         true,
         3,
         {0, 0, 1}},
        {"too short", {0, 0, 0}, {0, 0, -1}, 2.99f, kLevelObj, false, 0, {}},
        {"layer filtered out",
         {0, 0, 0},
         {0, 0, -1},
         100,
         Layers::MaskOf(Layers::Default),
         false,
         0,
         {}},
        {"empty mask", {0, 0, 0}, {0, 0, -1}, 100, 0, false, 0, {}},
        {"passes beside", {0, 1.5f, 0}, {0, 0, -1}, 100, kLevelObj, false, 0, {}},
        {"points away", {0, 0, 0}, {0, 0, 1}, 100, kLevelObj, false, 0, {}},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, 100, kLevelObj, false, 0, {}},
        {"NaN origin", {nan, 0, 0}, {0, 0, -1}, 100, kLevelObj, false, 0, {}},
        {"zero distance", {0, 0, 0}, {0, 0, -1}, 0, kLevelObj, false, 0, {}},
        {"negative distance", {0, 0, 0}, {0, 0, -1}, -5, kLevelObj, false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        // No real hit can have a negative distance, so -1 reveals any write to the result on a
        // miss.
        hit.distance = -1;
        // A wrong outcome ends the whole test here, because the checks below would read a result
        // that was never filled in.
        ASSERT_EQ(Physics::Raycast(c.origin, c.direction, c.maxDistance, c.mask, hit), c.hits);
        if (!c.hits) {
            EXPECT_EQ(hit.distance, -1);  // untouched on a miss
            continue;
        }
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // Distances are in world units, not multiples of the direction vector: direction (0, 0,
        // -7) still reports 3 and the point (0, 0, -3). The direction is therefore normalised
        // before the expected point is built.
        ExpectNear(hit.point, c.origin + c.direction.Normalized() * c.distance);
        ExpectNear(hit.normal, c.normal);
        EXPECT_EQ(hit.collider, collider);
        EXPECT_EQ(hit.gameObject(), model);
    }
}

// The same ray is cast again after each change, and the expected distance moves with the box, so a
// collider that kept its old world pose would fail.
TEST_F(PhysicsFixture, FollowsTransformAndLayerChangesBetweenCasts) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 100, kLevelObj, hit));
    EXPECT_NEAR(hit.distance, 3, 1e-3f);

    // A parent moving the model: the child's version changes with it.
    GameObject* root = GameObject::Create("Root");
    model->transform()->SetParent(root->transform(), true);
    root->transform()->SetLocalPosition({0, 0, -5});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 100, kLevelObj, hit));
    // The root's -5 adds to the model's own -5, which puts the centre at z = -10 and the front
    // face, 2 nearer, at -8.
    EXPECT_NEAR(hit.distance, 8, 1e-3f);

    // Turned back to its own axes the long side lies across the ray: 1 unit deep.
    model->transform()->SetLocalRotation(Quat::Identity());
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 100, kLevelObj, hit));
    // The half extent along Z is now 0.5 * 2 = 1 instead of 2, so the front face moves back to z =
    // -9.
    EXPECT_NEAR(hit.distance, 9, 1e-3f);

    model->SetLayer(Layers::Default);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 100, kLevelObj, hit));
    // Layer 0 is Default; hitting with this mask shows that the collider is still there and only
    // its layer has changed.
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 100, Layers::MaskOf(0), hit));
}

TEST_F(PhysicsFixture, InactiveDegenerateAndDestroyedCollidersAreNotHit) {
    RaycastHit hit;
    // Counts are compared with this starting value, not with a fixed number, so the test does not
    // depend on how many colliders are registered.
    const size_t before = Physics::ColliderCount();
    model->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 100, kLevelObj, hit));
    EXPECT_EQ(Physics::ColliderCount(), before - 1);
    model->SetActive(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 100, kLevelObj, hit));

    // A zero scale on Y flattens the box and leaves its transform without an inverse, so rays
    // cannot be taken into its local space. The collider must be passed over, yet work again once
    // the scale is restored.
    model->transform()->SetLocalScale({2, 0, 2});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 100, kLevelObj, hit));
    model->transform()->SetLocalScale({2, 2, 2});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 100, kLevelObj, hit));

    scene.DestroyImmediate(model);
    // A miss leaves hit untouched, so it still holds pointers from the last successful cast, now
    // to destroyed objects. Only the return value may be used here.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 100, kLevelObj, hit));
    // Reactivating the model had brought the count back to its starting value, so destruction
    // takes off exactly one.
    EXPECT_EQ(Physics::ColliderCount(), before - 1);
}

TEST_F(PhysicsFixture, ClosestOfSeveralShapesAndClonesShareTheMesh) {
    GameObject* box = GameObject::Create("Box");
    box->SetLayer(Layers::LevelObj);
    box->transform()->SetLocalPosition({0, 0, -2});
    auto* boxCollider = box->AddComponent<BoxCollider>();
    // SetSize takes full lengths, not half extents: 0.5 deep around z = -2 puts the near face at
    // -1.75, in front of the model's at -3.
    boxCollider->SetSize({1, 1, 0.5f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 100, kLevelObj, hit));
    EXPECT_EQ(hit.collider, boxCollider);
    EXPECT_NEAR(hit.distance, 1.75f, 2e-3f);

    boxCollider->SetCenter({0, 0, 0.5f});  // local offset, towards the ray's origin
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 100, kLevelObj, hit));
    // The centre shifts from z = -2 to -1.5, so the near face moves to -1.25.
    EXPECT_NEAR(hit.distance, 1.25f, 2e-3f);

    GameObject* ball = GameObject::Create("Ball");
    ball->SetLayer(Layers::LevelObj);
    ball->transform()->SetLocalPosition({3, 0, 0});
    ball->transform()->SetLocalScale({1, 3, 1});  // radius follows the largest axis
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, kLevelObj, hit));
    EXPECT_EQ(hit.gameObject(), ball);
    // The largest scale is 3, so the radius becomes 0.5 * 3 = 1.5 and the ball at x = 3 begins at
    // 1.5. Using the X scale would give 2.5.
    EXPECT_NEAR(hit.distance, 1.5f, 1e-2f);

    // A clone of the model, moved aside, is hit on its own; the mesh comes from the MeshFilter.
    auto original = GameObject::CreateDetached("Template");
    original->SetLayer(Layers::LevelObj);
    original->AddComponent<MeshFilter>()->mesh = BoxMesh({0.5f, 0.5f, 0.5f});
    original->AddComponent<MeshCollider>();
    GameObject* copy = scene.Instantiate(*original);
    copy->transform()->SetLocalPosition({-3, 0, 0});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}, 100, kLevelObj, hit));
    EXPECT_EQ(hit.gameObject(), copy);
    // The cube's half extent is 0.5, so its near face lies at x = -2.5. No SetMesh call is made on
    // the template or the copy.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
}

}  // namespace
