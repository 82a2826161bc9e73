// point-tool: the surface point authoring tool.
//
// Window mode: the authoring scene with a model under the root, the grid rectangle fitted to it,
// DrawPoint's buttons ("cube", "save", "rot x", "rot y", "rot z"), the fly camera (right mouse
// button turns, w/a/s/d/e/q move, left click adds a marker) and "save" writing "config.txt" in
// the data folder. Besides the common window flags (--frames, --screenshot, --window, --fixed-dt,
// --data-dir):
//   --model PATH         a .glb file or a mesh resource ("Prefabs/Level/Car")
//   --show LIST          also show an existing point list (a text file) as marker cubes
//   --press A,B,...      press these buttons, one per frame from the second frame (checks)
//   --distance D, --cube-size S
//
// Batch mode, no window:
//   point-tool --batch MODEL.glb --out LIST.txt [--turns T...] [--distance D] [--cube-size S]
//              [--min-points N] [--max-points M] [--gun-rig SCENE.prefab [--reach R]]
// casts the grid once per turn T (a run of x, y, z quarter turns applied before that cast, or 0)
// and writes every hit as a surface point list; with a wanted size, a finer grid is cast until
// the list holds at least N points. With a gun rig (the start scene's template), only the points
// the water gun can wash are kept: those some jet ray meets within R of (default 0.2).

#include <CLI/CLI.hpp>

#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/assets/GlbLoader.h"
#include "engine/assets/MeshLibrary.h"
#include "engine/log/Log.h"
#include "engine/platform/AppHost.h"
#include "engine/platform/DataDir.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/time/GameClock.h"
#include "point-tool/AuthoringScene.h"
#include "point-tool/Batch.h"
#include "point-tool/CamControl.h"
#include "point-tool/DrawPoint.h"
#include "point-tool/DrawPointGui.h"
#include "point-tool/ImGuiLayer.h"
#include "point-tool/ShowCubes.h"

namespace {

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

std::shared_ptr<const Engine::MeshData> LoadModel(const std::string& path) {
    if (path.ends_with(".glb")) {
        auto bytes = ReadFile(path);
        if (!bytes) {
            Engine::Log::Error("point-tool: cannot read " + path);
            return nullptr;
        }
        std::string error;
        auto mesh = Engine::LoadGlb(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(),
                                    path, &error);
        if (!mesh) Engine::Log::Error("point-tool: " + path + ": " + error);
        return mesh ? std::make_shared<const Engine::MeshData>(std::move(*mesh)) : nullptr;
    }
    return Engine::MeshLibrary::Instance().Get(path);
}

std::vector<std::string> SplitPresses(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) out.push_back(item);
    return out;
}

int RunWindow(const Engine::AppOptions& options, const std::string& modelPath,
              const std::string& showPath, const std::string& presses,
              const PointTool::AuthoringSettings& settings) {
    Engine::AppHost host;
    if (!host.Open(options)) return 1;
    Engine::Scene scene("PointTool");
    Engine::Scene::SetActive(&scene);
    Engine::Renderer::Instance().SetBackgroundGradient({0.42f, 0.45f, 0.5f}, {0.8f, 0.82f, 0.86f});

    std::shared_ptr<const Engine::MeshData> model;
    if (!modelPath.empty()) {
        model = LoadModel(modelPath);
        if (!model) return 1;
    }
    PointTool::AuthoringScene authoring = PointTool::BuildAuthoringScene(scene, model, settings);

    if (!showPath.empty()) {
        auto text = ReadFile(showPath);
        if (!text) {
            Engine::Log::Error("point-tool: cannot read " + showPath);
            return 1;
        }
        auto* viewer =
            Engine::GameObject::Create("ShowCubes", nullptr, &scene)->AddComponent<ShowCubes>();
        viewer->config = std::move(*text);
        viewer->root = authoring.root->transform();
        viewer->cubePrebab = authoring.marker.get();
    }

    PointTool::ImGuiLayer gui;
    if (!gui.Open(host)) return 1;
    CamInput frameInput;
    gui.AddGui([&] { frameInput = PointTool::DrawPointGui(*authoring.drawPoint, scene); });
    authoring.camControl->input = [&] { return frameInput; };

    const std::vector<std::string> script = SplitPresses(presses);
    for (const std::string& press : script) {
        if (press != "cube" && press != "save" && press != "rot x" && press != "rot y" &&
            press != "rot z") {
            Engine::Log::Error("point-tool: no button \"" + press + "\"");
            return 2;
        }
    }
    size_t next = 0;
    host.AddFrameHook(Engine::FramePhase::AfterComponents, [&] {
        if (next < script.size() && Engine::GameClock::FrameCount() >= 2)
            authoring.drawPoint->Press(script[next++]);
    });
    return host.Run(scene);
}

}  // namespace

int main(int argc, char** argv) {
    Engine::ApplyDataDirArgs(argc, argv);
    Engine::AppOptions options;
    options.title = "Point Tool";
    options.width = 960;
    options.height = 720;
    Engine::ParsedArgs common = Engine::ParseAppArgs(argc, argv, options);
    if (!common.ok) return 2;

    CLI::App app{"Surface point authoring tool"};
    std::string batchModel, out, modelPath, showPath, presses, dataDir;
    std::vector<std::string> turns;
    PointTool::AuthoringSettings settings;
    app.add_option("--batch", batchModel, "model (.glb) to cast at without a window");
    app.add_option("--out", out, "point list to write in batch mode");
    app.add_option("--turns", turns, "quarter turns before each cast: runs of x, y, z, or 0");
    app.add_option("--distance", settings.distance, "grid spacing")->check(CLI::PositiveNumber);
    app.add_option("--cube-size", settings.cubeSize, "marker size")->check(CLI::PositiveNumber);
    size_t minPoints = 0, maxPoints = 0;
    app.add_option("--min-points", minPoints, "batch: cast finer until the list has this many");
    app.add_option("--max-points", maxPoints, "batch: cast coarser (up to --distance) above this");
    std::string gunRig;
    float reach = PointTool::KeepReach();
    app.add_option("--gun-rig", gunRig, "batch: keep only points this scene's water gun reaches");
    app.add_option("--reach", reach, "batch: largest distance from a jet hit to a kept point")
        ->check(CLI::PositiveNumber);
    PointTool::WashRule rule;
    app.add_option("--min-tilt-share", rule.minTiltShare,
                   "batch: share of the gun's tilts that must reach a kept point");
    app.add_option("--min-normal-y", rule.minNormalY,
                   "batch: lowest normal y of a kept point (faces looking further down are bare)");
    app.add_option("--max-jet-angle", rule.maxJetAngleDeg,
                   "batch: largest angle from a kept point's normal at which the jet meets it "
                   "(90: no angle rule)");
    app.add_option("--max-up-jet-angle", rule.maxUpJetAngleDeg,
                   "batch: the same limit on faces looking up (90: none on them)");
    app.add_option("--model", modelPath, "model for the window: .glb file or mesh resource");
    app.add_option("--show", showPath, "point list file to show as markers");
    app.add_option("--press", presses, "buttons to press, comma-separated, one per frame");
    app.add_option("--data-dir", dataDir, "data folder (where \"save\" writes config.txt)");

    std::vector<const char*> rest{argv[0]};
    for (const std::string& a : common.rest) rest.push_back(a.c_str());
    try {
        app.parse(static_cast<int>(rest.size()), rest.data());
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }

    if (!batchModel.empty()) {
        if (out.empty()) {
            Engine::Log::Error("point-tool: --batch needs --out");
            return 2;
        }
        PointTool::BatchOptions batch;
        batch.model = batchModel;
        batch.out = out;
        if (!turns.empty()) batch.turns = turns;
        batch.settings = settings;
        batch.minPoints = minPoints;
        batch.maxPoints = maxPoints;
        if (!gunRig.empty()) {
            PointTool::ReachFilter filter;
            if (!PointTool::ReadGunRig(gunRig, filter.rig)) return 1;
            filter.rule = rule;
            filter.rule.reach = reach;
            // Dirt the player can never see from the camera is not placed either.
            Engine::Vec3 camera;
            if (!PointTool::ReadCameraPosition(gunRig, camera)) return 1;
            filter.camera = camera;
            batch.reachFilter = filter;
        }
        const PointTool::BatchResult result = PointTool::RunBatch(batch);
        if (!result.ok) return 1;
        std::ostringstream line;
        line << "point-tool: " << result.points << " points from " << batchModel
             << " (grid spacing " << result.distance << ")";
        if (batch.reachFilter)
            line << ", " << result.dropped
                 << " out of the gun's easy reach, facing down or out of the camera's view left "
                    "out ("
                 << result.droppedByAngle << " met only at grazing angles, the angle rule)";
        Engine::Log::Info(line.str());
        return 0;
    }
    return RunWindow(options, modelPath, showPath, presses, settings);
}
