#include "point-tool/Batch.h"

#include <fstream>
#include <iterator>

#include "engine/assets/GlbLoader.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "point-tool/DrawPoint.h"

namespace PointTool {

BatchResult CastAndSave(AuthoringScene& scene, const std::vector<std::string>& turns,
                        float areaMargin) {
    BatchResult result;
    std::vector<std::string> plan;
    for (const std::string& turn : turns) {
        std::string axes;
        if (!ParseTurn(turn, axes)) return result;
        plan.push_back(axes);
    }
    DrawPoint& tool = *scene.drawPoint;
    for (const std::string& axes : plan) {
        for (char axis : axes) tool.QuarterTurn(axis);
        FitAreaToModel(scene, areaMargin);
        tool.RaycastRectArea();
    }
    result.ok = tool.Save();
    result.points = tool.posList.size();
    return result;
}

BatchResult RunBatch(const BatchOptions& options) {
    std::ifstream in(options.model, std::ios::binary);
    if (!in) {
        Engine::Log::Error("point-tool: cannot read " + options.model.string());
        return {};
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    std::string error;
    auto mesh = Engine::LoadGlb(bytes.data(), bytes.size(), options.model.string(), &error);
    if (!mesh) {
        Engine::Log::Error("point-tool: " + options.model.string() + ": " + error);
        return {};
    }

    Engine::Scene scene("PointToolBatch");
    Engine::Scene* previous = Engine::Scene::Active();
    Engine::Scene::SetActive(&scene);
    AuthoringScene authoring = BuildAuthoringScene(
        scene, std::make_shared<const Engine::MeshData>(std::move(*mesh)), options.settings);
    authoring.drawPoint->savePath = options.out;
    // Start scales the marker template, as it does in the window.
    scene.RunStarts();
    BatchResult result = CastAndSave(authoring, options.turns, options.settings.areaMargin);
    Engine::Scene::SetActive(previous);
    return result;
}

}  // namespace PointTool
