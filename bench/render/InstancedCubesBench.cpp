// Instanced cubes at 540x960 off screen, the way the washing world draws its dirt: every frame
// each cube's rotation is updated on the CPU, the arrays are handed to SubmitInstances, and one
// camera draws them in one call.
//   BM_InstancedCubesFrame       the whole frame: update, submit, upload, draw, wait for the GPU
//   BM_InstancedCubesCpuSide     update, submit and upload only (no camera draws)

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/assets/Primitives.h"
#include "engine/platform/AppHost.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

using namespace Engine;

namespace {

struct Stage {
    AppHost host;
    Scene scene{"bench"};
    Camera* camera = nullptr;
    MeshHandle cube = kNoHandle;
    MaterialHandle material = kNoHandle;

    Stage() {
        AppOptions o;
        o.hidden = true;
        o.vsync = false;
        if (!host.Open(o)) return;
        Scene::SetActive(&scene);
        GameObject* cam = GameObject::Create("Camera");
        cam->transform()->SetPosition({0, 0, 9});
        camera = cam->AddComponent<Camera>();
        GameObject* light = GameObject::Create("Light");
        light->transform()->SetEulerAngles({-50, -30, 0});
        light->AddComponent<Light>();
        Renderer& r = Renderer::Instance();
        cube = r.RegisterMesh(std::make_shared<MeshData>(Primitives::Cube(1.0f)));
        Material m;
        m.color = Color(0.45f, 0.32f, 0.2f);
        material = r.CreateMaterial(m);
    }
};

Stage& GetStage() {
    static Stage stage;
    return stage;
}

// Cubes on a sphere-ish shell in front of the camera, like dirt on a model.
struct Cubes {
    std::vector<Vec3> positions;
    std::vector<Quat> rotations;
    explicit Cubes(size_t n) : positions(n), rotations(n) {
        for (size_t i = 0; i < n; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(n);
            float phi = t * kPi, theta = static_cast<float>(i) * 2.39996f;
            positions[i] = {std::sin(phi) * std::cos(theta) * 2.2f, std::cos(phi) * 3.2f,
                            std::sin(phi) * std::sin(theta) * 2.2f};
        }
    }
    void Update(float time) {
        const size_t n = positions.size();
        for (size_t i = 0; i < n; ++i)
            rotations[i] = Quat::AngleAxis(time * 90.0f + static_cast<float>(i), {0, 1, 0});
    }
};

void RunFrames(benchmark::State& state, bool draw) {
    Stage& s = GetStage();
    if (!s.camera) {
        state.SkipWithError("no GL context");
        return;
    }
    const auto n = static_cast<size_t>(state.range(0));
    Cubes cubes(n);
    Renderer& r = Renderer::Instance();
    s.camera->SetEnabled(draw);
    float time = 0;
    for (auto _ : state) {
        time += 1.0f / 60.0f;
        cubes.Update(time);
        r.SubmitInstances(s.cube, s.material, cubes.positions.data(), cubes.rotations.data(), n,
                          Layers::Default, 0.05f);
        r.RenderFrame(s.scene);
        r.Finish();
    }
    state.counters["cubes"] = static_cast<double>(n);
    state.counters["draw_calls"] = r.LastFrameStats().drawCalls;
}

void BM_InstancedCubesFrame(benchmark::State& state) {
    RunFrames(state, true);
}
void BM_InstancedCubesCpuSide(benchmark::State& state) {
    RunFrames(state, false);
}

BENCHMARK(BM_InstancedCubesFrame)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_InstancedCubesCpuSide)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
