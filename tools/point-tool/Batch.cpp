/*
 * Casts surface points on a model without a window and writes them with a matching file of
 * normals. RunBatch loads the mesh once, then has CastOnce build a scene, cast and save at one
 * grid spacing, changing that spacing between attempts while the point count misses the wanted
 * range. Each attempt starts from a fresh scene, so no markers carry over, and its files replace
 * those of the attempt before. CastAndSave does the turning, casting and optional filtering, and
 * hands the saved positions to SaveNormals.
 */
#include "point-tool/Batch.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/assets/GlbLoader.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "point-tool/DrawPoint.h"
#include "point-tool/PointGrid.h"
#include "point-tool/PointNormals.h"
#include "washing/PointList.h"

namespace PointTool {

std::filesystem::path NormalsPathFor(const std::filesystem::path& list) {
    std::filesystem::path path = list;
    // Only the last extension goes: "Car.v2.txt" becomes "Car.v2.normals.txt".
    path.replace_extension();
    return path.string() + ".normals.txt";
}

bool SaveNormals(const Engine::MeshData& mesh, std::vector<Engine::Vec3> list,
                 const std::filesystem::path& path) {
    SortByY(list);  // the order the list was saved in
    const std::vector<Engine::Vec3> normals = PointNormals(mesh, list);
    std::vector<GameLogic::Flux::SurfacePoint> rounded;
    rounded.reserve(normals.size());
    // Three decimals are finer than the game keeps them (a byte each) and keep the file small.
    auto round = [](float v) { return std::round(v * 1000.0f) / 1000.0f + 0.0f; };
    // Adding 0.0f in round clears the sign of a negative zero: -0.0004 is scaled to -0.4, rounds
    // to -0 and comes out as 0.
    for (Engine::Vec3 n : normals) rounded.push_back({round(n.x), round(n.y), round(n.z)});
    const std::string text = GameLogic::Flux::PointList::Write(rounded);
    const std::filesystem::path temp = path.string() + ".tmp";
    std::error_code ec;
    {
        // Written under a temporary name so that earlier normals survive a failed write; the inner
        // block closes the stream before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out) {
            Engine::Log::Error("point-tool: cannot write " + temp.string());
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        Engine::Log::Error("point-tool: cannot replace " + path.string() + ": " + ec.message());
        // This call overwrites ec, so the rename's message has to be logged first.
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

BatchResult CastAndSave(AuthoringScene& scene, const std::vector<std::string>& turns,
                        float areaMargin, const ReachFilter* reachFilter) {
    BatchResult result;
    std::vector<std::string> plan;
    // All turns are parsed before any is applied: a bad entry returns ok = false with the scene
    // untouched and nothing saved.
    for (const std::string& turn : turns) {
        std::string axes;
        if (!ParseTurn(turn, axes)) return result;
        plan.push_back(axes);
    }
    DrawPoint& tool = *scene.drawPoint;
    for (const std::string& axes : plan) {
        // Turns add up, as root is not put back between entries. The area is fitted after turning
        // because the model then shows the grid another outline.
        for (char axis : axes) tool.QuarterTurn(axis);
        FitAreaToModel(scene, areaMargin);
        tool.RaycastRectArea();
    }
    if (!reachFilter) {
        // Save refills posList from the markers, so the normals and the count must be taken after
        // it.
        result.ok = tool.Save();
        if (result.ok && scene.mesh)
            result.ok = SaveNormals(*scene.mesh, tool.posList, NormalsPathFor(tool.ConfigPath()));
        result.points = tool.posList.size();
        return result;
    }
    // Back at rest, the model's frame is the world's, which is where the gun's rays are cast.
    scene.root->transform()->SetLocalRotation(Engine::Quat::Identity());
    std::vector<Engine::Vec3> cast;
    for (Engine::Transform* child : scene.root->transform()->Children())
        if (child->gameObject()->CompareTag(DrawPoint::kMarkerTag))
            cast.push_back(child->LocalPosition());
    const std::vector<Engine::Vec3> normals =
        scene.mesh ? PointNormals(*scene.mesh, cast) : std::vector<Engine::Vec3>{};
    // Without a mesh the normals are empty, and WashablePoints then rejects every point.
    const std::vector<bool> reached =
        WashablePoints(reachFilter->rig, cast, normals, reachFilter->rule, reachFilter->camera);
    tool.posList.clear();
    for (size_t i = 0; i < cast.size(); ++i)
        if (reached[i]) tool.posList.push_back(cast[i]);
    result.dropped = cast.size() - tool.posList.size();
    if (reachFilter->rule.HasAngleRule()) {
        // What the angle rule alone takes away: the rest of the rule would keep these.
        const WashRule plain = reachFilter->rule.WithoutAngleRule();
        const std::vector<bool> keptWithout =
            WashablePoints(reachFilter->rig, cast, normals, plain, reachFilter->camera);
        for (size_t i = 0; i < cast.size(); ++i)
            result.droppedByAngle += keptWithout[i] && !reached[i] ? 1 : 0;
    }
    // Save would collect every marker again and undo the filter, so the kept points are passed
    // directly. SaveConfig sorts its own copy, which is why SaveNormals sorts again to match.
    result.ok = tool.SaveConfig(tool.posList);
    if (result.ok && scene.mesh)
        result.ok = SaveNormals(*scene.mesh, tool.posList, NormalsPathFor(tool.ConfigPath()));
    result.points = tool.posList.size();
    return result;
}

namespace {

BatchResult CastOnce(std::shared_ptr<const Engine::MeshData> mesh, const BatchOptions& options,
                     const AuthoringSettings& settings) {
    Engine::Scene scene("PointToolBatch");
    Engine::Scene* previous = Engine::Scene::Active();
    Engine::Scene::SetActive(&scene);
    AuthoringScene authoring = BuildAuthoringScene(scene, std::move(mesh), settings);
    authoring.drawPoint->savePath = options.out;
    // Start scales the marker template, as it does in the window.
    scene.RunStarts();
    BatchResult result = CastAndSave(authoring, options.turns, settings.areaMargin,
                                     options.reachFilter ? &*options.reachFilter : nullptr);
    result.distance = settings.distance;
    // The local scene is destroyed on return, so the previous one must be active again by then.
    Engine::Scene::SetActive(previous);
    return result;
}

}  // namespace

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

    auto model = std::make_shared<const Engine::MeshData>(std::move(*mesh));

    AuthoringSettings settings = options.settings;
    BatchResult result;
    for (int attempt = 0; attempt < 8; ++attempt) {
        result = CastOnce(model, options, settings);
        if (!result.ok) return result;
        // Counting zero points as one keeps the next spacing above zero.
        const double n = static_cast<double>(std::max<size_t>(result.points, 1));
        // The count goes roughly with 1 / spacing squared. With 250 points and a minimum of 1000
        // the scale is sqrt(0.25) * 0.97 = 0.485, so a spacing of 0.2 becomes 0.097; the extra 3
        // percent aims just inside the bound. Too many points widen the grid only after an earlier
        // attempt has narrowed it.
        double scale = 1;
        if (options.minPoints && result.points < options.minPoints)
            scale = std::sqrt(n / static_cast<double>(options.minPoints)) * 0.97;
        else if (options.maxPoints && result.points > options.maxPoints &&
                 settings.distance < options.settings.distance)
            scale = std::sqrt(n / static_cast<double>(options.maxPoints)) * 1.03;
        // Exactly 1 means neither bound asked for a change, since a computed scale is at most 0.97
        // or else above 1.
        if (scale == 1) return result;
        settings.distance =
            std::min(options.settings.distance, static_cast<float>(settings.distance * scale));
    }
    // The last attempt's files stay in place and ok stays true; result.distance is the spacing
    // they were cast with, not the one just computed.
    Engine::Log::Warning("point-tool: " + options.model.string() + ": " +
                         std::to_string(result.points) + " points, outside the wanted range");
    return result;
}

}  // namespace PointTool
