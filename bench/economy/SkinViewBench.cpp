// A held skin preview costs a frame nothing while no screen shows its picture.
//
// The frame is a menu frame at 540x960 off screen: the gradient, a few thousand instanced cubes
// (the dirt of a level), and the UI with one large raw image for the preview, drawn by the app
// host's full frame. Three states are measured in rounds, so drift hits them alike:
//   menu    the preview view is free (its camera disabled) and the raw image hidden
//   open    the view holds a gun for the shop and the raw image shows its picture
//   closed  the view is still held (models loaded, camera enabled) but the raw image is hidden
// Counters: the median frame time of each state (ms), closed_over_menu (should be 1) and
// open_over_menu (should stay within 1.3), and the texture passes drawn in the last frame of each.
//
// The whole game's frame, with the real shop (which also rests the level's cameras it covers):
//   washgame --frames 700 --fixed-dt 0.0166 --sync-frames --stats [--script S]
// with S tapping "Skins" at frame 30 (open) or also the shop's close at frame 90 (closed), against
// no script (menu): median 20.8 ms menu, 22.6 ms open, 21.6 ms closed here.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "economy/SkinManager.h"
#include "economy/SkinViewManager.h"
#include "engine/assets/Primitives.h"
#include "engine/platform/AppHost.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/resources/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIHost.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISystem.h"

using namespace Engine;

namespace {

constexpr size_t kCubes = 6000;

struct Stage {
    AppHost host;
    Scene scene{"bench"};
    std::unique_ptr<UI::UISystem> ui;
    std::unique_ptr<UI::UIHost> uiHost;
    UI::RawImage* preview = nullptr;
    MeshHandle cube = kNoHandle;
    MaterialHandle material = kNoHandle;
    std::vector<Vec3> positions;
    std::vector<Quat> rotations;
    float time = 0;

    bool Open() {
        AppOptions o;
        o.hidden = true;
        o.vsync = false;
        o.fixedDt = 1.0f / 60.0f;
        if (!host.Open(o) || !ResourceStore::Instance().MountDefault()) return false;
        Scene::SetActive(&scene);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->transform()->SetPosition({0, 0, 9});
        auto* camera = cam->AddComponent<Camera>();
        camera->depth = -1;
        camera->cullingMask = Layers::MaskOf(Layers::Default);
        GameObject::Create("Light")->AddComponent<Light>();
        GameObject* uiRoot = UI::CreateUIRoot(scene);
        ui = std::make_unique<UI::UISystem>(scene);
        uiHost = std::make_unique<UI::UIHost>(host, *ui);
        uiHost->SetUICamera(
            uiRoot->transform()->Find("UICamera")->gameObject()->GetComponent<Camera>());
        GameObject* img =
            GameObject::Create("Preview", scene.Find("/UIRoot/TopCanvas")->transform());
        img->SetLayer(Layers::UI);
        auto* rect = img->AddComponent<UI::RectTransform>();
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetSizeDelta({900, 900});
        preview = img->AddComponent<UI::RawImage>();
        img->SetActive(false);

        Renderer& r = Renderer::Instance();
        cube = r.RegisterMesh(std::make_shared<MeshData>(Primitives::Cube(1.0f)));
        material = r.CreateMaterial(Material{});
        positions.resize(kCubes);
        rotations.resize(kCubes);
        for (size_t i = 0; i < kCubes; ++i) {
            float t = static_cast<float>(i) / kCubes, phi = t * kPi, th = i * 2.39996f;
            positions[i] = {std::sin(phi) * std::cos(th) * 2.2f, std::cos(phi) * 3.2f,
                            std::sin(phi) * std::sin(th) * 2.2f};
        }
        SkinManager::Instance().Initialize();
        SkinViewManager::Instance().Initialize();
        return !SkinViewManager::Instance().SkinViewList().empty();
    }

    // One full frame of the app host, then a wait for its drawing; milliseconds.
    double Frame() {
        const auto start = std::chrono::steady_clock::now();
        time += 1.0f / 60.0f;
        for (size_t i = 0; i < kCubes; ++i)
            rotations[i] = Quat::AngleAxis(time * 90.0f + static_cast<float>(i), {0, 1, 0});
        Renderer::Instance().SubmitInstances(cube, material, positions.data(), rotations.data(),
                                             kCubes, Layers::Default, 0.05f);
        host.RunFrame(scene);
        Renderer::Instance().Finish();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count();
    }
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_HeldPreviewFrame(benchmark::State& state) {
    Stage s;
    if (!s.Open()) {
        state.SkipWithError("no GL context or no preview template");
        return;
    }
    SkinViewManager& views = SkinViewManager::Instance();
    constexpr int kFramesPerState = 12, kWarmUp = 2;
    std::vector<double> menu, open, closed;
    int passes[3] = {};
    auto measure = [&](std::vector<double>& into, int& texturePasses) {
        for (int i = 0; i < kFramesPerState; ++i) {
            const double ms = s.Frame();
            if (i >= kWarmUp) into.push_back(ms);
        }
        const RenderStats st = Renderer::Instance().LastFrameStats();
        texturePasses = st.cameraPasses - 2;  // beside the main and the UI camera
    };
    for (auto _ : state) {
        views.ClearSkinView(EShowSkinType::ShopUI);  // the menu before any visit
        s.preview->gameObject()->SetActive(false);
        measure(menu, passes[0]);
        auto rt = views.ShowSkinView(ESkinType::Gun, "Gun_Default", EShowSkinType::ShopUI);
        s.preview->SetTexture(rt ? rt->ColorTexture() : kNoHandle);
        s.preview->gameObject()->SetActive(true);
        measure(open, passes[1]);
        s.preview->gameObject()->SetActive(false);  // the shop closed; its view stays held
        measure(closed, passes[2]);
    }
    const double m = Median(menu), o = Median(open), c = Median(closed);
    state.counters["menu_ms"] = m;
    state.counters["open_ms"] = o;
    state.counters["closed_ms"] = c;
    state.counters["closed_over_menu"] = m > 0 ? c / m : 0;
    state.counters["open_over_menu"] = m > 0 ? o / m : 0;
    state.counters["passes_menu"] = passes[0];
    state.counters["passes_open"] = passes[1];
    state.counters["passes_closed"] = passes[2];
    Scene::SetActive(nullptr);
}

BENCHMARK(BM_HeldPreviewFrame)->Iterations(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
