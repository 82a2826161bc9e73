// The authoring tool's grid, saving and quarter turns, on a scene without a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets/Primitives.h"
#include "engine/log/Log.h"
#include "engine/platform/DataDir.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "point-tool/AuthoringScene.h"
#include "point-tool/Batch.h"
#include "point-tool/CamControl.h"
#include "point-tool/DrawPoint.h"
#include "point-tool/GunReach.h"
#include "point-tool/PointGrid.h"
#include "point-tool/PointNormals.h"
#include "point-tool/ShowCubes.h"
#include "support/TestAssets.h"
#include "washing/PointList.h"
#include "washing/WashingConst.h"

namespace fs = std::filesystem;
using Engine::Vec3;
using GameLogic::Flux::SurfacePoint;

namespace {

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

std::vector<SurfacePoint> ReadList(const fs::path& path) {
    std::vector<SurfacePoint> points;
    EXPECT_TRUE(GameLogic::Flux::PointList::Read(ReadText(path), points));
    return points;
}

// A unit cube model (faces at ±0.5) in the authoring scene; lists go to a fresh data folder.
class PointToolScene : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("pointtool-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        Engine::SetDataDir(dir);
        Engine::Scene::SetActive(&scene);
        PointTool::AuthoringSettings settings;
        settings.distance = 0.2f;
        auto cube = std::make_shared<const Engine::MeshData>(Engine::Primitives::Cube(1.0f));
        s = PointTool::BuildAuthoringScene(scene, cube, settings);
        scene.RunStarts();
    }
    void TearDown() override {
        Engine::Scene::SetActive(nullptr);
        Engine::SetDataDir({});
        fs::remove_all(dir);
    }

    fs::path dir;
    Engine::Scene scene{"PointToolTest"};
    PointTool::AuthoringScene s;
};

}  // namespace

TEST(PointGrid, CastsWholeColumnsAndRowsColumnByColumn) {
    struct Case {
        float w, h;
        std::vector<Vec3> expected;  // offsets from the lower-left corner
    };
    const Case cases[] = {
        {1.1f,
         0.5f,
         {{0, 0, 0},
          {0, 0.2f, 0},
          {0.2f, 0, 0},
          {0.2f, 0.2f, 0},
          {0.4f, 0, 0},
          {0.4f, 0.2f, 0},
          {0.6f, 0, 0},
          {0.6f, 0.2f, 0},
          {0.8f, 0, 0},
          {0.8f, 0.2f, 0}}},
        {0.15f, 1.0f, {}},  // narrower than the spacing: nothing
        {1.0f, 0.1f, {}},   // whole columns but no whole row: nothing either
    };
    for (const Case& c : cases) {
        const PointTool::GridArea area = PointTool::AreaFromTransform({3, -1, 7}, {c.w, c.h, 1});
        EXPECT_FLOAT_EQ(area.x0, 3 - c.w / 2);
        EXPECT_FLOAT_EQ(area.y0, -1 - c.h / 2);
        const auto points = PointTool::GridPoints(area, 0.2f);
        ASSERT_EQ(points.size(), c.expected.size()) << c.w << " x " << c.h;
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].x, area.x0 + c.expected[i].x, 1e-6f) << i;
            EXPECT_NEAR(points[i].y, area.y0 + c.expected[i].y, 1e-6f) << i;
            EXPECT_EQ(points[i].z, 0.0f);
        }
    }
    EXPECT_TRUE(PointTool::GridPoints({0, 0, 1, 1}, 0.0f).empty());
}

TEST_F(PointToolScene, SavesMarkersSortedByYIntoConfigTxt) {
    EXPECT_EQ(s.drawPoint->MarkerCount(), 0);  // the label starts at "count:0"
    s.drawPoint->SetPoint({0.1f, 0.5f, -0.5f});
    s.drawPoint->SetPoint({0.2f, -1, -0.5f});
    s.drawPoint->SetPoint({0.3f, 2, -0.5f});
    EXPECT_EQ(s.drawPoint->MarkerCount(), 3);
    ASSERT_TRUE(s.drawPoint->Press("save"));
    EXPECT_EQ(ReadText(dir / "config.txt"), "0.2,-1,-0.5;0.1,0.5,-0.5;0.3,2,-0.5;");

    // A later save replaces the file, and markers left twice at one place are both saved.
    s.drawPoint->SetPoint({0.3f, 2, -0.5f});
    ASSERT_TRUE(s.drawPoint->Save());
    EXPECT_EQ(ReadList(dir / "config.txt").size(), 4u);
}

TEST_F(PointToolScene, GridHitsOnlyTheFacesLookingTowardsMinusZ) {
    s.drawPoint->Press("cube");
    ASSERT_GT(s.drawPoint->MarkerCount(), 0);
    ASSERT_TRUE(s.drawPoint->Save());
    for (const SurfacePoint& p : ReadList(dir / "config.txt")) EXPECT_NEAR(p.z, -0.5f, 1e-5f);
    // Casting again leaves a second marker on every point already covered.
    const int once = s.drawPoint->MarkerCount();
    s.drawPoint->Press("cube");
    EXPECT_EQ(s.drawPoint->MarkerCount(), 2 * once);
}

TEST_F(PointToolScene, QuarterTurnKeepsSavedCoordinates) {
    s.drawPoint->RaycastRectArea();
    ASSERT_TRUE(s.drawPoint->Save());
    const std::string before = ReadText(dir / "config.txt");
    for (const char* button : {"rot x", "rot y", "rot z"}) {
        s.drawPoint->Press(button);
        ASSERT_TRUE(s.drawPoint->Save());
        EXPECT_EQ(ReadText(dir / "config.txt"), before) << button;
    }
    // The turn is about root's own axis: x then y is not y then x.
    s.root->transform()->SetLocalRotation({});
    s.drawPoint->QuarterTurn('x');
    s.drawPoint->QuarterTurn('y');
    const Vec3 up = s.root->transform()->Rotation() * Vec3{0, 1, 0};
    EXPECT_NEAR(up.z, 1.0f, 1e-5f);  // +Y went to +Z with the first turn and stays there
}

TEST_F(PointToolScene, MissesLeaveNoMarker) {
    s.drawPoint->RaycastPoint(Vec3{5, 5, 0});
    s.drawPoint->RaycastPoint(Engine::Ray{{0, 0, -10}, {0, 0, -1}});  // pointing away
    EXPECT_EQ(s.drawPoint->MarkerCount(), 0);
    s.drawPoint->RaycastPoint(Vec3{0.1f, 0.2f, 0});
    ASSERT_EQ(s.drawPoint->MarkerCount(), 1);
    const Vec3 p = s.root->transform()->GetChild(1)->Position();
    EXPECT_NEAR(p.z, -0.5f, 1e-5f);
    EXPECT_NEAR(p.x, 0.1f, 1e-5f);
}

TEST_F(PointToolScene, BatchTurnsCoverEverySideButTheBottom) {
    const PointTool::BatchResult result =
        PointTool::CastAndSave(s, PointTool::DefaultTurns(), 0.1f);
    ASSERT_TRUE(result.ok);
    int faces[6] = {};  // -x +x -y +y -z +z
    for (const SurfacePoint& p : ReadList(dir / "config.txt")) {
        const float c[3] = {p.x, p.y, p.z};
        for (int axis = 0; axis < 3; ++axis) {
            if (std::abs(c[axis] + 0.5f) < 1e-4f) ++faces[axis * 2];
            if (std::abs(c[axis] - 0.5f) < 1e-4f) ++faces[axis * 2 + 1];
        }
    }
    for (int f : {0, 1, 3, 4, 5}) EXPECT_GE(faces[f], 20) << "face " << f;
    // Grid rays along the side walls may touch the bottom edge, never its inside.
    EXPECT_LT(faces[2], faces[4]);
    EXPECT_EQ(result.points, s.drawPoint->posList.size());

    // Beside the list, the normal of each of its points, in its order: on the cube, the axis
    // of the face the point lies on (an edge point takes one of its two faces).
    const std::vector<SurfacePoint> points = ReadList(dir / "config.txt");
    const std::vector<SurfacePoint> normals = ReadList(dir / "config.normals.txt");
    ASSERT_EQ(normals.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const float c[3] = {points[i].x, points[i].y, points[i].z};
        const float n[3] = {normals[i].x, normals[i].y, normals[i].z};
        int axis = 0;
        for (int k = 1; k < 3; ++k)
            if (std::abs(n[k]) > std::abs(n[axis])) axis = k;
        ASSERT_NEAR(std::abs(n[axis]), 1.0f, 1e-3f) << "point " << i;
        EXPECT_NEAR(c[axis], 0.5f * n[axis], 1e-4f) << "point " << i;
    }
}

TEST_F(PointToolScene, ContentCheckFailsOnPiecesTheGunCannotWashOrThePlayerCannotSee) {
    // The start scene's rig and camera, read from the packaged scene the content build uses.
    PointTool::GunRig rig;
    Vec3 camera;
    const fs::path start = TestSupport::AssetsDir() / "Resources/Scenes/Start.prefab";
    ASSERT_TRUE(PointTool::ReadGunRig(start, rig));
    ASSERT_TRUE(PointTool::ReadCameraPosition(start, camera));
    struct Case {
        const char* what;
        Vec3 point;
        bool washable;
    };
    const Case cases[] = {
        {"front face", {0, 0, 0.5f}, true},   {"top face", {0.2f, 0.5f, 0.1f}, false},
        {"side face", {0.5f, 0.1f, 0}, true}, {"underneath", {0.1f, -0.5f, 0.1f}, false},
        {"inside", {0, 0, 0}, false},
    };
    std::vector<Vec3> points;
    for (const Case& c : cases) points.push_back(c.point);
    const std::vector<Vec3> normals = PointTool::PointNormals(*s.mesh, points);
    const std::vector<size_t> missed = PointTool::UnwashablePoints(rig, camera, points, normals);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(std::find(missed.begin(), missed.end(), i) == missed.end(), cases[i].washable)
            << cases[i].what;

    // The top face sits just below the jet's start, so only a sliver of the tilts reaches it,
    // and every jet that does skims along it: the angle rule leaves it bare, though it looks up.
    // Without the angle rule it is kept, and asking for a wider window of tilts leaves it bare
    // again while keeping the front face, which faces the gun.
    const std::vector<float> windows = PointTool::TiltWindows(rig, points, Const::CleanReach());
    EXPECT_LT(windows[1], 0.05f);
    EXPECT_GT(windows[0], 0.2f);
    PointTool::WashRule anyAngle = PointTool::WashRule{}.WithoutAngleRule();
    const std::vector<size_t> grazed =
        PointTool::UnwashablePoints(rig, camera, points, normals, anyAngle);
    EXPECT_EQ(std::find(grazed.begin(), grazed.end(), 1), grazed.end());
    anyAngle.minTiltShare = 0.05f;
    const std::vector<size_t> narrow =
        PointTool::UnwashablePoints(rig, camera, points, normals, anyAngle);
    EXPECT_NE(std::find(narrow.begin(), narrow.end(), 1), narrow.end());
    EXPECT_EQ(std::find(narrow.begin(), narrow.end(), 0), narrow.end());

    // Seen and reached at once: the front face over a wide span of the model's turns (the side
    // faces take it out of the camera's view well before the jet's), underneath and inside never.
    const std::vector<float> turns =
        PointTool::TurnWindows(rig, camera, points, Const::CleanReach());
    EXPECT_GT(turns[0], 0.2f);
    EXPECT_LT(turns[0], 0.8f);
    EXPECT_EQ(turns[3], 0.0f);
    EXPECT_EQ(turns[4], 0.0f);
    const std::vector<size_t> turnNarrow =
        PointTool::UnwashablePoints(rig, camera, points, normals, {.minTurnShare = 0.99f});
    EXPECT_NE(std::find(turnNarrow.begin(), turnNarrow.end(), 0), turnNarrow.end());
}

TEST(PointNormals, FacingOfTheNearestFaceAndTheUpperOneOnAnEdge) {
    const Engine::MeshData cube = Engine::Primitives::Cube(1.0f);
    struct Case {
        const char* what;
        Vec3 point;
        Vec3 normal;
    };
    const Case cases[] = {
        {"front face", {0.1f, 0.2f, 0.5f}, {0, 0, 1}},
        {"underneath", {0.1f, -0.5f, 0.2f}, {0, -1, 0}},
        // The saved list rounds the coordinates: a point cast onto the side at its bottom edge
        // keeps the side's facing, on either side of the edge.
        {"bottom edge", {0.2f, -0.5f + 2e-7f, 0.5f}, {0, 0, 1}},
        {"bottom edge, rounded below", {0.2f, -0.5f - 2e-7f, 0.5f}, {0, 0, 1}},
        {"top edge", {0.5f, 0.5f, 0.1f}, {0, 1, 0}},
        {"far from the surface", {0, 0, 0}, {0, 0, 0}},
    };
    std::vector<Vec3> points;
    for (const Case& c : cases) points.push_back(c.point);
    const std::vector<Vec3> normals = PointTool::PointNormals(cube, points);
    ASSERT_EQ(normals.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_NEAR(normals[i].x, cases[i].normal.x, 1e-4f) << cases[i].what;
        EXPECT_NEAR(normals[i].y, cases[i].normal.y, 1e-4f) << cases[i].what;
        EXPECT_NEAR(normals[i].z, cases[i].normal.z, 1e-4f) << cases[i].what;
    }
}

TEST(GunReachRule, FacesLookingDownAreLeftBareThoughTheJetGrazesThem) {
    // A ball like the body of a rounded model: its lower half faces the gun's side, and the jet
    // reaches it at the bottom of its tilt range, but a face looking down is only grazed.
    Engine::Scene scene("GunReachRule");
    Engine::Scene::SetActive(&scene);
    auto ball = std::make_shared<const Engine::MeshData>(Engine::Primitives::Sphere(0.5f, 48, 32));
    PointTool::AuthoringScene s = PointTool::BuildAuthoringScene(scene, ball, {});
    PointTool::GunRig rig;
    Vec3 camera;
    const fs::path start = TestSupport::AssetsDir() / "Resources/Scenes/Start.prefab";
    ASSERT_TRUE(PointTool::ReadGunRig(start, rig));
    ASSERT_TRUE(PointTool::ReadCameraPosition(start, camera));
    auto onBall = [](float latitudeDeg) {
        const float a = latitudeDeg * Engine::kDeg2Rad;
        return Vec3{0, 0.5f * std::sin(a), 0.5f * std::cos(a)};
    };
    struct Case {
        const char* what;
        Vec3 point;
        bool washable;
    };
    const Case cases[] = {
        {"equator", onBall(0), true},
        {"upper half", onBall(45), true},
        {"lower half, facing out", onBall(-30), true},
        {"lower half, facing down", onBall(-55), false},
        {"bottom", onBall(-89), false},
    };
    std::vector<Vec3> points;
    for (const Case& c : cases) points.push_back(c.point);
    const std::vector<Vec3> normals = PointTool::PointNormals(*s.mesh, points);
    // The plain reach test passes the face looking down: the jet does come near it.
    const std::vector<bool> reached = PointTool::ReachablePoints(rig, points, Const::CleanReach());
    EXPECT_TRUE(reached[3]);
    const std::vector<bool> washable =
        PointTool::WashablePoints(rig, points, normals, PointTool::WashRule{}, camera);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(washable[i], cases[i].washable) << cases[i].what;
    Engine::Scene::SetActive(nullptr);
}

// Two long blocks side by side with a narrow slot between them (the gap between a sofa's
// cushions, a vent in a rocket's body), and a slim post standing on one of them, its top well
// above the gun (a head's crown, a collar's rim). The old rule (reached at all, not looking
// down, seen at some turn, faces looking up exempt from the angle limit) kept every point here.
// A point deep on the slot's wall faces sideways, and every jet sent along the slot runs along
// the wall, meeting it edge-on. The post's top looks up, but jets only land on the post's sides
// beside it, never on the top itself. The blocks' flat top is met at a low angle from the gun's
// height (more than 75 degrees from its normal) and stays, as a roof or a wing's top does; so
// does the front face.
TEST(GunReachRule, PointsTheJetOnlyGrazesAreLeftBareThoughTheOldRuleKeptThem) {
    Engine::Scene scene("GunReachRule");
    Engine::Scene::SetActive(&scene);
    constexpr float kGap = 0.06f, kLong = 0.8f, kDepth = 0.3f, kPostTop = 1.3f;
    struct Box {
        Vec3 centre, size;
    };
    const Box boxes[] = {{{-(0.25f + kGap / 2), 0, 0}, {0.5f, 0.6f, kLong}},
                         {{0.25f + kGap / 2, 0, 0}, {0.5f, 0.6f, kLong}},
                         {{0.35f, (0.3f + kPostTop) / 2, -0.2f}, {0.1f, kPostTop - 0.3f, 0.1f}}};
    Engine::MeshData model;
    for (const Box& box : boxes) {
        const Engine::MeshData cube = Engine::Primitives::Cube(1.0f);
        const uint32_t base = static_cast<uint32_t>(model.positions.size());
        for (const Vec3& p : cube.positions)
            model.positions.push_back({box.centre.x + p.x * box.size.x,
                                       box.centre.y + p.y * box.size.y,
                                       box.centre.z + p.z * box.size.z});
        for (const Vec3& n : cube.normals) model.normals.push_back(n);
        for (uint32_t i : cube.indices) model.indices.push_back(base + i);
    }
    PointTool::AuthoringScene s = PointTool::BuildAuthoringScene(
        scene, std::make_shared<const Engine::MeshData>(std::move(model)), {});
    PointTool::GunRig rig;
    Vec3 camera;
    const fs::path start = TestSupport::AssetsDir() / "Resources/Scenes/Start.prefab";
    ASSERT_TRUE(PointTool::ReadGunRig(start, rig));
    ASSERT_TRUE(PointTool::ReadCameraPosition(start, camera));
    struct Case {
        const char* what;
        Vec3 point;
        bool washable;  // by today's rule; the old rule keeps them all
    };
    const Case cases[] = {
        {"front face", {-0.3f, 0.1f, kLong / 2}, true},
        {"flat top, met at a low angle", {-0.3f, 0.3f, 0.1f}, true},
        {"deep on the slot's wall", {kGap / 2, 0.3f - kDepth, 0.0f}, false},
        {"top of the post", {0.35f, kPostTop, -0.2f}, false},
    };
    std::vector<Vec3> points;
    for (const Case& c : cases) points.push_back(c.point);
    const std::vector<Vec3> normals = PointTool::PointNormals(*s.mesh, points);
    PointTool::WashRule old = PointTool::WashRule{}.WithoutAngleRule();
    const std::vector<bool> kept = PointTool::WashablePoints(rig, points, normals, old, camera);
    const PointTool::WashRule rule;
    const std::vector<bool> now = PointTool::WashablePoints(rig, points, normals, rule, camera);
    std::vector<float> limits;
    for (const Vec3& n : normals) limits.push_back(rule.MaxJetAngleFor(n));
    const auto aims = PointTool::JetAims(rig, points, normals, rule.reach, limits);
    const auto strict = PointTool::JetAims(rig, points, normals, rule.reach, 75);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_TRUE(kept[i]) << cases[i].what << ": the old rule keeps it";
        EXPECT_GT(aims[i].reachingShare, 0.0f) << cases[i].what << ": jets do land near it";
        EXPECT_EQ(now[i], cases[i].washable) << cases[i].what;
        if (cases[i].washable)
            EXPECT_GT(aims[i].squareShare, 10 * rule.minSquarePoseShare) << cases[i].what;
        else
            EXPECT_LT(aims[i].squareShare, rule.minSquarePoseShare) << cases[i].what;
    }
    EXPECT_GT(normals[1].y, rule.upNormalY);
    EXPECT_GT(normals[3].y, rule.upNormalY);
    // The flat top keeps its dirt only through the looser limit on faces looking up.
    EXPECT_LT(strict[1].squareShare, rule.minSquarePoseShare) << "flat top at 75 degrees";
    Engine::Scene::SetActive(nullptr);
}

TEST_F(PointToolScene, BadTurnsAreRefusedBeforeCasting) {
    Engine::LogCapture log;
    EXPECT_FALSE(PointTool::CastAndSave(s, {"0", "yq"}, 0.1f).ok);
    EXPECT_EQ(s.drawPoint->MarkerCount(), 0);
    EXPECT_FALSE(fs::exists(dir / "config.txt"));
    std::string axes;
    EXPECT_FALSE(PointTool::ParseTurn("", axes));
    EXPECT_TRUE(PointTool::ParseTurn("0", axes));
    EXPECT_EQ(axes, "");
}

TEST_F(PointToolScene, LeftClickCastsThroughTheMousePosition) {
    // The camera looks at the cube's -Z face from (0, 0, -3); its screen centre hits it.
    Engine::Transform* cam = s.camera->transform();
    cam->SetPosition({0, 0, -3});
    cam->SetRotation(Engine::Quat::LookRotation({0, 0, 1}));
    CamInput in;
    in.leftPressed = true;
    const auto* camera = s.camera->GetComponent<Engine::Camera>();
    in.mousePosition = {camera->PixelWidth() / 2.0f, camera->PixelHeight() / 2.0f};
    s.camControl->Step(in, 0.016f);
    EXPECT_EQ(s.drawPoint->MarkerCount(), 1);

    CamInput move;
    move.w = true;
    s.camControl->Step(move, 0.5f);
    EXPECT_NEAR(cam->Position().z, -3 + 2.5f, 1e-4f);  // 5 units a second along forward
}

TEST(ShowCubesParse, SkipsEmptyPiecesAndRejectsShortOnes) {
    std::vector<Vec3> points;
    EXPECT_TRUE(ShowCubes::ParseList(";1,2,3;;0.5,-1.25,1E-05;", points));
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1], (Vec3{0.5f, -1.25f, 1e-5f}));
    EXPECT_TRUE(ShowCubes::ParseList("", points));
    EXPECT_TRUE(points.empty());

    Engine::LogCapture log;
    EXPECT_FALSE(ShowCubes::ParseList("1,2;", points));
    EXPECT_FALSE(ShowCubes::ParseList("1,2,x;", points));
    EXPECT_EQ(log.Entries().size(), 2u);
}
