// Off-screen rendering through the real GL path: one frame, pixels read back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/assets/Primitives.h"
#include "engine/platform/AppHost.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

using namespace Engine;

namespace {

// Colour channels from 0 to 255; the alpha byte that is read back is dropped.
struct Rgb {
    int r, g, b;
};

// Gives each test a hidden 96 x 160 window with its GL context and an active scene that receives
// the objects the helpers create. Tests render that scene through the shared Renderer, then read
// pixels or frame statistics. What a test leaves in the Renderer outlives the fixture, so overlay
// hooks have to be removed by the test that added them.
class RenderSmoke : public ::testing::Test {
protected:
    void SetUp() override {
        AppOptions o;
        o.width = 96;
        o.height = 160;
        o.hidden = true;
        o.frames = 1;
        o.fixedDt = 1.0f / 60;
        // A failure here skips the test body, but gtest still runs TearDown, so Close is also
        // called on a host that did not open.
        ASSERT_TRUE(host.Open(o));
        Scene::SetActive(&scene);
    }
    void TearDown() override {
        Scene::SetActive(nullptr);
        host.Close();
    }
    // Reads back the whole frame on each call and picks one pixel of four bytes from rows stored
    // top first. For (48, 80) in a window 96 wide the offset is (80 * 96 + 48) * 4 = 30912. The
    // coordinates are not checked, so they must lie inside the window.
    Rgb Pixel(int x, int y) {  // top-left origin
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(Renderer::Instance().ReadPixels(px, w, h));
        const uint8_t* p = px.data() + (static_cast<size_t>(y) * w + x) * 4;
        return {p[0], p[1], p[2]};
    }
    // The tests pass depth -1 for a camera that draws into a texture and 0 for the window's
    // camera.
    Camera* AddCamera(Vec3 pos, float depth) {
        GameObject* go = GameObject::Create("Camera");
        go->transform()->SetPosition(pos);
        auto* cam = go->AddComponent<Camera>();
        cam->depth = depth;
        return cam;
    }
    // The material is unlit, so the colour read back is the material's own, without shading. The
    // cube stays on its default layer unless the caller changes it.
    GameObject* AddCube(Vec3 pos, Color color) {
        GameObject* go = GameObject::Create("Cube");
        go->transform()->SetPosition(pos);
        go->AddComponent<MeshFilter>()->mesh = std::make_shared<MeshData>(Primitives::Cube());
        auto* r = go->AddComponent<MeshRenderer>();
        r->material.color = color;
        r->material.lit = false;
        return go;
    }
    AppHost host;
    Scene scene{"render"};
};

// A macro, so that a failure is reported at the line of the caller. The pixel expression is
// evaluated once, which matters because Pixel reads back the whole frame. Each channel may be off
// by up to 12.
#define EXPECT_NEAR_RGB(px, R, G, B)     \
    do {                                 \
        Rgb _p = (px);                   \
        EXPECT_NEAR(_p.r, R, 12) << "r"; \
        EXPECT_NEAR(_p.g, G, 12) << "g"; \
        EXPECT_NEAR(_p.b, B, 12) << "b"; \
    } while (0)

TEST_F(RenderSmoke, CubeInCentreGradientAtCorners) {
    Renderer::Instance().SetBackgroundGradient(Color(1, 0, 0), Color(0, 0, 1));
    AddCamera({0, 0, 5}, 0);
    AddCube({0, 0, 0}, Color(0, 1, 0));
    host.RunFrame(scene);
    // RunFrame swapped; draw again without swapping to read a defined back buffer.
    Renderer::Instance().RenderFrame(scene);
    // (48, 80) is the middle of the 96 x 160 window, where a camera at z = 5 sees the cube at the
    // origin.
    EXPECT_NEAR_RGB(Pixel(48, 80), 0, 255, 0);
    EXPECT_NEAR_RGB(Pixel(0, 0), 255, 0, 0);    // top: the gradient's top colour
    EXPECT_NEAR_RGB(Pixel(0, 159), 0, 0, 255);  // bottom
    EXPECT_NEAR_RGB(Pixel(95, 159), 0, 0, 255);
}

// A sheen set behind a cube, drawn only over nearer things: it tints the cube's face and leaves
// the background beside the cube alone. A plain transparent quad there does the opposite; drawn
// second, it also shows that the depth test is back to normal after the sheen.
TEST_F(RenderSmoke, OnlyOverNearerDrawsOnTheSilhouetteAlone) {
    Renderer::Instance().SetBackgroundGradient(Color(0, 0, 0), Color(0, 0, 0));
    AddCamera({0, 0, 5}, 0);
    AddCube({0, 0, 0}, Color(0, 0, 1));
    GameObject* sheen = AddCube({0, 0, -2}, Color(1, 0, 0, 0.5f));
    sheen->transform()->SetLocalScale({6, 6, 0.1f});
    struct Case {
        bool onlyOverNearer;
        Rgb face;    // the cube's face
        Rgb beside;  // background beside the cube
    };
    for (const Case& c :
         {Case{true, {128, 0, 128}, {0, 0, 0}}, Case{false, {0, 0, 255}, {128, 0, 0}}}) {
        SCOPED_TRACE(c.onlyOverNearer ? "only over nearer" : "plain");
        Material& m = sheen->GetComponent<MeshRenderer>()->material;
        m.transparent = true;
        m.onlyOverNearer = c.onlyOverNearer;
        host.RunFrame(scene);
        Renderer::Instance().RenderFrame(scene);
        EXPECT_NEAR_RGB(Pixel(48, 80), c.face.r, c.face.g, c.face.b);
        EXPECT_NEAR_RGB(Pixel(48, 20), c.beside.r, c.beside.g, c.beside.b);
    }
}

TEST_F(RenderSmoke, InstancesDrawInOneCallOnlyForMatchingLayers) {
    Renderer& r = Renderer::Instance();
    Camera* cam = AddCamera({0, 0, 6}, 0);
    // A plain black clear makes a culled instance show up as black instead of a gradient colour.
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Black();
    cam->cullingMask = Layers::MaskOf(Layers::Default);
    MeshHandle cube = r.RegisterMesh(std::make_shared<MeshData>(Primitives::Cube(0.5f)));
    Material m;
    m.lit = false;
    m.color = Color(1, 1, 0);
    MaterialHandle mat = r.CreateMaterial(m);
    const Vec3 left[2] = {{-1, 0, 0}, {-1, 1, 0}};
    const Vec3 right[1] = {{1, 0, 0}};
    r.SubmitInstances(cube, mat, left, nullptr, 2, Layers::Default);
    r.SubmitInstances(cube, mat, right, nullptr, 1, Layers::UI);  // culled by the mask
    r.RenderFrame(scene);
    // Both left cubes share mesh, material and layer, so they go out as one call with two
    // instances. The UI one adds neither a call nor an instance.
    EXPECT_EQ(r.LastFrameStats().drawCalls, 1);
    EXPECT_EQ(r.LastFrameStats().instances, 2u);
    cam->transform();
    Vec3 l = cam->WorldToScreenPoint({-1, 0, 0}), rr = cam->WorldToScreenPoint({1, 0, 0});
    // WorldToScreenPoint counts y from the bottom and Pixel from the top, hence 160 - y.
    EXPECT_NEAR_RGB(Pixel(int(l.x), 160 - int(l.y)), 255, 255, 0);
    EXPECT_NEAR_RGB(Pixel(int(rr.x), 160 - int(rr.y)), 0, 0, 0);
    // Submissions hold for one frame.
    r.RenderFrame(scene);
    EXPECT_EQ(r.LastFrameStats().instances, 0u);
}

// A batch of boxes is drawn from the faces turned to the eye alone: it must look as the same box
// drawn whole, lit, with a colour per face, from every side (each turn shows another three
// faces, and the last ones the faces on the - sides).
TEST_F(RenderSmoke, InstancedBoxLooksAsTheWholeMesh) {
    Renderer& r = Renderer::Instance();
    Camera* cam = AddCamera({0, 0, 6}, 0);
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Black();
    auto mesh = std::make_shared<MeshData>(Primitives::Cube(1.6f));
    for (size_t v = 0; v < mesh->positions.size(); ++v) {
        const Vec3 n = mesh->normals[v];
        mesh->colors[v] = Color(0.2f + 0.6f * std::fabs(n.x) + 0.2f * (n.y + n.z > 0),
                                0.2f + 0.6f * std::fabs(n.y) + 0.2f * (n.x + n.z > 0),
                                0.2f + 0.6f * std::fabs(n.z) + 0.2f * (n.x + n.y > 0));
    }
    const MeshHandle handle = r.RegisterMesh(mesh);
    Material m;  // lit, vertex colours
    const MaterialHandle mat = r.CreateMaterial(m);
    struct Case {
        const char* name;
        Vec3 euler;
    };
    const Case cases[] = {{"front", {0, 0, 0}},
                          {"turned", {30, 40, 0}},
                          {"from below", {-35, 150, 20}},
                          {"from behind", {200, -60, 10}},
                          {"other side", {-30, 220, -15}}};
    auto picture = [&] {
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(r.ReadPixels(px, w, h));
        return px;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Quat turn = Quat::FromEuler(c.euler);
        GameObject* whole = GameObject::Create("Box");
        whole->transform()->SetRotation(turn);
        whole->AddComponent<MeshFilter>()->mesh = mesh;
        whole->AddComponent<MeshRenderer>()->material = m;
        r.RenderFrame(scene);
        const std::vector<uint8_t> expected = picture();
        scene.DestroyImmediate(whole);
        const Vec3 at{0, 0, 0};
        r.SubmitInstances(handle, mat, &at, &turn, 1, Layers::Default);
        r.RenderFrame(scene);
        const std::vector<uint8_t> got = picture();
        ASSERT_EQ(got.size(), expected.size());
        size_t lit = 0, differ = 0;
        for (size_t i = 0; i < got.size(); i += 4) {
            lit += expected[i] + expected[i + 1] + expected[i + 2] > 0;
            int d = 0;
            for (size_t k = 0; k < 3; ++k) d = std::max(d, std::abs(got[i + k] - expected[i + k]));
            differ += d > 3;
        }
        EXPECT_GT(lit, 1000u);
        // Only pixels on an edge may come out otherwise (the corners are computed another way).
        EXPECT_LT(differ, lit / 50) << differ << " of " << lit;
    }
}

TEST_F(RenderSmoke, RenderTextureShownUprightThroughUiList) {
    // An off-screen camera sees a red cube above its centre on black.
    auto rt = RenderTexture::Create(64, 64, 16);
    // Layers keep the two views apart: this camera sees only SkinView and the window's camera only
    // Default. Red in the window can therefore come only through the texture.
    Camera* off = AddCamera({0, -1000, 5}, -1);
    off->SetTargetTexture(rt);
    off->clearFlags = CameraClearFlags::SolidColor;
    off->backgroundColor = Color::Black();
    off->cullingMask = Layers::MaskOf(Layers::SkinView);
    AddCube({0, -998.5f, 0}, Color(1, 0, 0))->SetLayer(Layers::SkinView);
    Camera* win = AddCamera({0, 0, 5}, 0);
    win->clearFlags = CameraClearFlags::SolidColor;
    // Blue appears nowhere in the texture, so a window pixel the quad failed to cover would not
    // pass as black.
    win->backgroundColor = Color(0, 0, 1);
    win->cullingMask = Layers::MaskOf(Layers::Default);

    // The texture fills the whole window, uv (0,0) at the top-left.
    Renderer& r = Renderer::Instance();
    // The lambda captures locals by reference. It has to be removed before the test returns, or a
    // later frame would call it with dangling references.
    auto hook = r.AddOverlayHook([&](const CameraFrame& f) {
        UiDrawList list;
        float W = float(f.targetWidth), H = float(f.targetHeight);
        list.vertices = {{{0, 0}, {0, 0}}, {{W, 0}, {1, 0}}, {{W, H}, {1, 1}}, {{0, H}, {0, 1}}};
        list.indices = {0, 1, 2, 0, 2, 3};
        // The empty scissor leaves the quad unclipped; its two triangles use six indices starting
        // at 0.
        list.commands = {{rt->ColorTexture(), {}, 0, 6}};
        r.DrawUiList(list, f);
    });
    r.RenderFrame(scene);
    r.RemoveHook(hook);
    // The cube stands 1.5 above the view's centre: about a quarter down from the top.
    EXPECT_NEAR_RGB(Pixel(48, 42), 255, 0, 0);
    // With the image upside down the cube would sit near row 118, and the check at row 42 above
    // would find black.
    EXPECT_NEAR_RGB(Pixel(48, 150), 0, 0, 0);
}

TEST_F(RenderSmoke, OnDemandTextureDrawsOnlyWhileShownOrRequested) {
    auto rt = RenderTexture::Create(32, 32, 16);
    rt->SetRenderOnDemand(true);
    Camera* off = AddCamera({0, -1000, 5}, -1);
    off->SetTargetTexture(rt);
    off->cullingMask = Layers::MaskOf(Layers::SkinView);
    AddCamera({0, 0, 5}, 0);

    Renderer& r = Renderer::Instance();
    bool show = false;
    auto hook = r.AddOverlayHook([&](const CameraFrame& f) {
        if (!show) return;
        UiDrawList list;
        // A small triangle is enough: a UI command that uses the colour texture counts as showing
        // it.
        list.vertices = {{{0, 0}, {0, 0}}, {{8, 0}, {1, 0}}, {{8, 8}, {1, 1}}};
        list.indices = {0, 1, 2};
        list.commands = {{rt->ColorTexture(), {}, 0, 3}};
        r.DrawUiList(list, f);
    });
    // Each step: {request before the frame, shown in the frame, texture pass drawn}. The pass
    // follows the previous frame's showing; a request covers the first frame of a showing.
    struct Step {
        bool request, shown, drawn;
    };
    // The drawn column equals request, or shown in the step before. Step 3 still draws because
    // step 2 showed the texture. Step 5 shows it without a request after a hidden frame, so its
    // pass is skipped and drawing starts in step 6. Step 8 is skipped because the request of step
    // 7 is used up.
    const Step steps[] = {{false, false, false}, {true, true, true},    {false, true, true},
                          {false, false, true},  {false, false, false}, {false, true, false},
                          {false, true, true},   {true, false, true},   {false, false, false}};
    int i = 0;
    for (const Step& s : steps) {
        if (s.request) rt->RequestRender();
        show = s.shown;
        r.RenderFrame(scene);
        const RenderStats st = r.LastFrameStats();
        // The window's camera always accounts for one pass; the texture's camera is either the
        // second pass or the one skipped.
        EXPECT_EQ(st.cameraPasses, s.drawn ? 2 : 1) << "step " << i;
        EXPECT_EQ(st.skippedTexturePasses, s.drawn ? 0 : 1) << "step " << i;
        ++i;
    }
    r.RemoveHook(hook);

    // A texture that is not on demand draws every frame, shown or not.
    rt->SetRenderOnDemand(false);
    r.RenderFrame(scene);
    EXPECT_EQ(r.LastFrameStats().cameraPasses, 2);
}

TEST_F(RenderSmoke, ScreenshotWritesPng) {
    AddCamera({0, 0, 5}, 0);
    std::string path = ::testing::TempDir() + "/render_smoke.png";
    // A file left by an earlier run would otherwise satisfy the checks even if nothing were
    // written.
    std::remove(path.c_str());
    Renderer::Instance().RenderFrame(scene);
    EXPECT_TRUE(Renderer::Instance().SaveScreenshot(path));
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char sig[8] = {};
    EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
    std::fclose(f);
    // A PNG signature is eight bytes long, with the letters PNG in bytes 1 to 3.
    EXPECT_EQ(sig[1], 'P');
}

}  // namespace
