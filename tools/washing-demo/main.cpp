// washing-demo: a model covered by dirt from its point list; dragging sprays along a ray from the
// camera through the pointer, pieces near the hit fly off and fall, the model turns with the
// horizontal drag offset, and a counter shows "released / total".
//
//   washing-demo [--frames N] [--screenshot FILE] [--window WxH] [--fixed-dt S]
//                [--level NAME [--list NAME]] [--points N] [--drag] [--no-counter]
//                [--dirt-scale K]
//   washing-demo --sheet OUT.png
//
//   --level NAME   the level template "Prefabs/Level/NAME" and its list "LvConfig/NAME"
//                  (default: a sphere made in code with a list cast at it)
//   --list NAME    another point list "LvConfig/NAME" for the level
//   --points N     points cast at the sphere (default 3000)
//   --drag         a scripted sweep: pressed left of the model, pushed to the right so the model
//                  turns, and moved up and down across it; released after 240 frames
//   --no-counter   no "released / total" text
//   --dirt-scale K the point list repeated K times (1..1000), each copy moved a little
//   --sheet OUT    no window: draws every level of the two level tables covered by its dirt and
//                  saves one contact sheet of them
// At exit it prints the pieces released and in place, and the rays cast and hit.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "ContactSheet.h"
#include "DemoScene.h"
#include "DragWasher.h"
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
#include "washing/flux/FluxHandler.h"

using namespace Engine;

namespace {

struct DemoArgs {
    WashingDemo::DemoOptions scene;
    bool drag = false;
    std::string sheet;
    int dirtScale = 1;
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
        } else if (a == "--list" && hasValue) {
            out.scene.list = rest[++i];
        } else if (a == "--sheet" && hasValue) {
            out.sheet = rest[++i];
        } else if (a == "--dirt-scale" && hasValue) {
            const std::string& k = rest[++i];
            if (k.empty() || k.size() > 4 ||
                k.find_first_not_of("0123456789") != std::string::npos || std::stoi(k) < 1 ||
                std::stoi(k) > 1000) {
                Log::Error("washing-demo: --dirt-scale wants a count from 1 to 1000, got " + k);
                return false;
            }
            out.dirtScale = std::stoi(k);
        } else if (a == "--no-counter") {
            out.scene.counter = false;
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

// A sweep over the model's screen rectangle: pressed left of its centre and pushed to the right
// over two seconds (the model turns ever faster, to 0.86 rad/s at a quarter of the screen's
// width), so the pointer arrives at the centre and stays over the model while swinging up and
// down across it.
void QueueSweep(Vec2 min, Vec2 max, float width) {
    constexpr uint64_t kStart = 15;  // the dirt is in place by then
    constexpr int kFrames = 240;
    const Vec2 centre = (min + max) * 0.5f;
    const float push = 0.25f * width;
    const float swingX = 0.3f * (max.x - min.x) * 0.5f;
    const float swingY = 0.75f * (max.y - min.y) * 0.5f;
    const float startX = centre.x - push;
    Input& input = Input::Instance();
    input.QueueScripted({kStart, PointerPhase::Down, {startX, centre.y}});
    Vec2 p;
    for (int k = 1; k <= kFrames; ++k) {
        const float ramp = std::fmin(1.0f, k / 60.0f);
        p = {startX + push * ramp + swingX * std::sin(6.2831853f * k / 90.0f),
             centre.y + swingY * std::sin(6.2831853f * k / 50.0f)};
        input.QueueScripted({kStart + k, PointerPhase::Move, p});
    }
    input.QueueScripted({kStart + kFrames + 1, PointerPhase::Up, p});
}

}  // namespace

int main(int argc, char** argv) {
    ApplyDataDirArgs(argc, argv);
    AppOptions options;
    options.title = "Washing Demo";
    ParsedArgs parsed = ParseAppArgs(argc, argv, options);
    DemoArgs args;
    if (!parsed.ok || !ParseDemoArgs(parsed.rest, args)) return 2;
    GameLogic::Flux::FluxHandler::SetDirtScale(args.dirtScale);

    if (!args.sheet.empty()) {
        if (!ResourceStore::Instance().MountDefault()) return 1;
        std::error_code ec;
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec) {
            Log::Error("washing-demo: cannot find its own executable");
            return 1;
        }
        return WashingDemo::WriteContactSheet(self, args.sheet);
    }

    AppHost host;
    if (!host.Open(options)) return 1;
    if (!ResourceStore::Instance().MountDefault()) return 1;
    Scene scene("WashingDemo");
    Scene::SetActive(&scene);
    Renderer::Instance().SetBackgroundGradient(Color(0.43f, 0.78f, 1.0f), Color(0.89f, 0.96f, 1));

    WashingDemo::DemoScene demo;
    if (!demo.Build(scene, args.scene)) return 1;
    host.SetWorldPhases(GameLogic::Flux::FluxHandler::FramePhases());

    UI::UISystem ui(scene);
    UI::UIHost uiHost(host, ui);
    if (GameObject* uiCam = scene.Find("/UIRoot/UICamera"))
        uiHost.SetUICamera(uiCam->GetComponent<Camera>());

    Vec2 modelMin, modelMax;
    if (args.drag && demo.ModelScreenRect(modelMin, modelMax))
        QueueSweep(modelMin, modelMax, static_cast<float>(host.DrawableWidth()));

    const int code = host.Run(scene);
    std::printf("washing-demo: %d of %d pieces released, %d rays cast, %d hit the model\n",
                demo.Released(), demo.Total(), demo.Washer()->RaysCast(), demo.Washer()->RaysHit());
    if (!demo.Loaded()) {
        Log::Error("washing-demo: the dirt never came in place");
        return code == 0 ? 1 : code;
    }
    return code;
}
