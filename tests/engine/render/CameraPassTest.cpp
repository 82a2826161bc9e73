/*
 * Checks which cameras are drawn and in what order, and which mesh renderers a camera's culling
 * mask lets through. Helpers fill the active scene with named objects, and each test turns the
 * result into a list of names, so that order and omissions show in a single comparison.
 */
#include "engine/render/CameraPasses.h"

#include <gtest/gtest.h>

#include "engine/assets/Primitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Scene.h"

using namespace Engine;

namespace {

class CameraPasses : public ::testing::Test {
protected:
    void SetUp() override { Scene::SetActive(&scene); }
    void TearDown() override { Scene::SetActive(nullptr); }
    Camera* AddCamera(const char* name, float depth) {
        auto* c = GameObject::Create(name)->AddComponent<Camera>();
        c->depth = depth;
        return c;
    }
    MeshRenderer* AddRenderer(const char* name, int layer) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->AddComponent<MeshFilter>()->mesh = std::make_shared<MeshData>(Primitives::Cube());
        return go->AddComponent<MeshRenderer>();
    }
    Scene scene;
};

TEST_F(CameraPasses, SortedByDepthStableAndOnlyEnabledActive) {
    Camera* ui = AddCamera("UICamera", 0);
    Camera* main = AddCamera("Main Camera", -1);
    Camera* skin = AddCamera("SkinCam", 0);
    skin->SetTargetTexture(RenderTexture::Create(512, 512, 16));
    // This and the next camera have the lowest depths, so they would head the list if disabled or
    // inactive cameras were let in.
    Camera* off = AddCamera("Disabled", -5);
    off->SetEnabled(false);
    Camera* hidden = AddCamera("Hidden", -4);
    hidden->gameObject()->SetActive(false);

    // Builds the passes anew on each call, so a depth changed between two calls takes effect.
    auto names = [&] {
        std::vector<std::string> out;
        for (const CameraPass& p : BuildCameraPasses(scene))
            out.push_back(p.camera->gameObject()->Name() + (p.toTexture ? "[rt]" : ""));
        return out;
    };
    // UICamera and SkinCam share depth 0 and keep the order in which they were created; an
    // unstable sort could swap them. Rendering to a texture does not move a camera forward.
    EXPECT_EQ(names(), (std::vector<std::string>{"Main Camera", "UICamera", "SkinCam[rt]"}));
    main->depth = 1;  // the level manager moves the main camera above the UI
    EXPECT_EQ(names(), (std::vector<std::string>{"UICamera", "SkinCam[rt]", "Main Camera"}));
    (void)ui;
}

TEST_F(CameraPasses, CullingMaskSelectsLayers) {
    AddRenderer("Level", Layers::LevelObj);
    AddRenderer("Widget", Layers::UI);
    // Shares its layer with "Plain", so its absence from the lists can only come from being
    // disabled.
    MeshRenderer* off = AddRenderer("Off", Layers::Default);
    off->SetEnabled(false);
    AddRenderer("Plain", Layers::Default);
    auto names = [&](uint32_t mask) {
        std::vector<std::string> out;
        for (MeshRenderer* r : CollectMeshRenderers(scene, mask))
            out.push_back(r->gameObject()->Name());
        return out;
    };
    EXPECT_EQ(names(Layers::Everything), (std::vector<std::string>{"Level", "Widget", "Plain"}));
    EXPECT_EQ(names(Layers::MaskOf(Layers::UI)), (std::vector<std::string>{"Widget"}));
    // The inverted mask selects each layer except UI, the usual way to keep widgets out of a level
    // camera.
    EXPECT_EQ(names(~Layers::MaskOf(Layers::UI)), (std::vector<std::string>{"Level", "Plain"}));
    EXPECT_TRUE(names(0).empty());
}

}  // namespace
