// washing-demo: a model covered by dirt from its point list; dragging sprays along a ray from the
// camera through the pointer, pieces near the hit fly off and fall, the model turns with the
// horizontal drag offset, and a counter shows "released / total".
//
//   washing-demo [--frames N] [--screenshot FILE] [--window WxH] [--fixed-dt S]
//                [--level NAME] [--points N] [--drag]
//
//   --level NAME   the level template "Prefabs/Level/NAME" and its list "LvConfig/NAME"
//                  (default: a sphere made in code with a list cast at it)
//   --points N     points cast at the sphere (default 3000)
//   --drag         a scripted sweep: pressed on the model's centre, pushed to the right so the
//                  model turns, and moved up and down across it; released after 240 frames
// At exit it prints the pieces released and in place, and the rays cast and hit.

#include <cmath>
#include <cstdio>
#include <string>

#include "DemoScene.h"
#include "DragWasher.h"
#include "engine/animation/ExtrasReaders.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/AppHost.h"
#include "engine/platform/DataDir.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/resources/ResourceStore.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UIHost.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITemplates.h"

using namespace Engine;

namespace {

struct DemoArgs {
    WashingDemo::DemoOptions scene;
    bool drag = false;
};

bool ParseDemoArgs(const std::vector<std::string>& rest, DemoArgs& out) {
    for (size_t i = 0; i < rest.size(); ++i) {
        const std::string& a = rest[i];
        const bool hasValue = i + 1 < rest.size();
        if (a == "--level" && hasValue) {
            out.scene.level = rest[++i];
        } else if (a == "--points" && hasValue) {
            const std::string& n = rest[++i];
            int value = 0;
            if (n.empty() || n.size() > 6 ||
                n.find_first_not_of("0123456789") != std::string::npos ||
                (value = std::stoi(n)) < 1) {
                Log::Error("washing-demo: --points wants a count from 1 to 999999, got " + n);
                return false;
            }
            out.scene.spherePoints = value;
        } else if (a == "--drag") {
            out.drag = true;
        } else if (a == "--data-dir") {
            ++i;  // applied by ApplyDataDirArgs
        } else if (!a.starts_with("--data-dir=")) {
            Log::Error("washing-demo: unknown argument " + a);
            return false;
        }
    }
    return true;
}

// Pressed on the model, pushed a quarter of the screen to the right over two seconds (the model
// turns ever faster, to 0.86 rad/s), swinging up and down across the model all the while.
void QueueSweep(Vec2 centre, float width, float height) {
    constexpr uint64_t kStart = 15;  // the dirt is in place by then
    constexpr int kFrames = 240;
    Input& input = Input::Instance();
    input.QueueScripted({kStart, PointerPhase::Down, centre});
    for (int k = 1; k <= kFrames; ++k) {
        const float push = std::fmin(1.0f, k / 60.0f);
        const Vec2 p{centre.x + 0.25f * width * push,
                     centre.y + 0.14f * height * std::sin(6.2831853f * k / 50.0f)};
        input.QueueScripted({kStart + k, PointerPhase::Move, p});
    }
    input.QueueScripted(
        {kStart + kFrames + 1, PointerPhase::Up, {centre.x + 0.25f * width, centre.y}});
}

}  // namespace

int main(int argc, char** argv) {
    ApplyDataDirArgs(argc, argv);
    AppOptions options;
    options.title = "Washing Demo";
    ParsedArgs parsed = ParseAppArgs(argc, argv, options);
    DemoArgs args;
    if (!parsed.ok || !ParseDemoArgs(parsed.rest, args)) return 2;

    AppHost host;
    if (!host.Open(options)) return 1;
    if (!ResourceStore::Instance().MountDefault()) return 1;
    Scene scene("WashingDemo");
    Scene::SetActive(&scene);
    UI::RegisterUIComponents();
    RegisterExtrasComponentReaders();  // the level templates' mesh colliders
    Renderer::Instance().SetBackgroundGradient(Color(0.43f, 0.78f, 1.0f), Color(0.89f, 0.96f, 1));

    WashingDemo::DemoScene demo;
    if (!demo.Build(scene, args.scene)) return 1;

    UI::UISystem ui(scene);
    UI::UIHost uiHost(host, ui);
    if (GameObject* uiCam = scene.Find("/UIRoot/UICamera"))
        uiHost.SetUICamera(uiCam->GetComponent<Camera>());

    if (args.drag)
        QueueSweep(demo.ModelScreenCentre(), static_cast<float>(host.DrawableWidth()),
                   static_cast<float>(host.DrawableHeight()));

    const int code = host.Run(scene);
    std::printf("washing-demo: %d of %d pieces released, %d rays cast, %d hit the model\n",
                demo.Released(), demo.Total(), demo.Washer()->RaysCast(), demo.Washer()->RaysHit());
    return code;
}
