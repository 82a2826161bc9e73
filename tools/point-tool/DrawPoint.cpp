/*
 * Drops marker cubes where rays meet the level model and writes their positions out. Grid points
 * and camera clicks both end in the ray overload of RaycastPoint, which hands a hit to SetPoint;
 * markers become children of root, so QuarterTurn carries them along with the model. Save picks
 * them out by tag and passes their local positions to SaveConfig, which sorts, formats and writes
 * them.
 */
#include "point-tool/DrawPoint.h"

#include <fstream>
#include <system_error>

#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/platform/DataDir.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "point-tool/PointGrid.h"
#include "washing/PointList.h"

using Engine::Vec3;

namespace {
uint32_t LevelMask() {
    return Engine::Layers::GetMask({"LevelObj"});
}
}  // namespace

void DrawPoint::Start() {
    // The template is shared by every clone, so scaling it once sizes every later marker.
    if (cubePrebab) cubePrebab->transform()->SetLocalScale({cubeSize, cubeSize, cubeSize});
}

void DrawPoint::RaycastRectArea() {
    if (!areaObj) return;
    const PointTool::GridArea area =
        PointTool::AreaFromTransform(areaObj->Position(), areaObj->LocalScale());
    for (Vec3 p : PointTool::GridPoints(area, distance)) RaycastPoint(p);
}

// Starts the ray ten units before p on z, so a p at z = 0 is cast from z = -10 and surfaces in
// front of the grid plane are met too.
void DrawPoint::RaycastPoint(Vec3 p) {
    RaycastPoint(Engine::Ray{p - Vec3{0, 0, kRayStartOffset}, {0, 0, 1}});
}

void DrawPoint::RaycastPoint(const Engine::Ray& ray) {
    Engine::RaycastHit hit;
    if (Engine::Physics::Raycast(ray.origin, ray.direction, kRayLength, LevelMask(), hit))
        SetPoint(hit.point);
}

void DrawPoint::SetPoint(Vec3 p) {
    if (!root || !cubePrebab) return;
    Engine::Scene* scene = root->gameObject()->GetScene();
    if (!scene) return;
    Engine::GameObject* marker = scene->Instantiate(*cubePrebab, root);
    marker->transform()->SetPosition(p);
}

int DrawPoint::MarkerCount() const {
    return root ? static_cast<int>(root->ChildCount()) - 1 : 0;
}

bool DrawPoint::Save() {
    posList.clear();
    if (root)
        for (Engine::Transform* child : root->Children())
            if (child->gameObject()->CompareTag(kMarkerTag))
                posList.push_back(child->LocalPosition());
    return SaveConfig(posList);
}

void DrawPoint::QuarterTurn(char axis) {
    if (!root) return;
    const Vec3 a = axis == 'x' ? Vec3{1, 0, 0} : axis == 'y' ? Vec3{0, 1, 0} : Vec3{0, 0, 1};
    // Multiplying on the right turns about root's axis as it now stands, not the parent's; the
    // markers' local positions do not change.
    root->SetLocalRotation(root->LocalRotation() * Engine::Quat::AngleAxis(90, a));
}

std::filesystem::path DrawPoint::ConfigPath() const {
    return savePath.empty() ? Engine::DataDir() / "config.txt" : savePath;
}

// Works on its own copy, so the sort leaves posList in child order.
bool DrawPoint::SaveConfig(std::vector<Vec3> list) {
    PointTool::SortByY(list);
    std::vector<GameLogic::Flux::SurfacePoint> points;
    points.reserve(list.size());
    for (Vec3 p : list) points.push_back({p.x, p.y, p.z});
    const std::string text = GameLogic::Flux::PointList::Write(points);

    // Written beside the target and renamed over it, so a failed write never leaves a cut-off
    // list in place of a good one.
    const std::filesystem::path path = ConfigPath();
    std::error_code ec;
    // The error code is not looked at here: a folder that could not be made shows up when the
    // temporary file fails to open.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    const std::filesystem::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out) {
            Engine::Log::Error("DrawPoint: cannot write " + temp.string());
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // Logged before the clean-up, because remove overwrites ec.
        Engine::Log::Error("DrawPoint: cannot replace " + path.string() + ": " + ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    Engine::Log::Info("DrawPoint: saved " + std::to_string(list.size()) + " points to " +
                      path.string());
    return true;
}

// True means that the caption was known, not that the action worked: the result of Save is dropped
// here and its failure shows only in the log.
bool DrawPoint::Press(std::string_view button) {
    if (button == "cube")
        RaycastRectArea();
    else if (button == "save")
        Save();
    else if (button == "rot x" || button == "rot y" || button == "rot z")
        QuarterTurn(button.back());
    else
        return false;
    return true;
}
