#pragma once
// The tool's batch mode: loads a model, casts the grid once per entry of a list of quarter turns
// (see ParseTurn), collects every marker and saves the list, as a designer would by pressing
// "rot ..." and "cube" in turn and then "save". Needs no window.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/MeshData.h"
#include "point-tool/AuthoringScene.h"
#include "point-tool/GunReach.h"

namespace PointTool {

// Keeps only the points the water gun can wash (see GunReach.h): a point stays when it passes
// `rule` (enough poses of the gun bring a jet hit within the rule's reach, and its face does not
// look down). With `camera` set, a point must also be seen from there at some turn of the model.
struct ReachFilter {
    GunRig rig;
    WashRule rule{.reach = KeepReach()};
    std::optional<Engine::Vec3> camera;
};

struct BatchOptions {
    std::filesystem::path model;  // a .glb file
    std::filesystem::path out;    // the list to write
    std::vector<std::string> turns = DefaultTurns();
    AuthoringSettings settings;
    // Wanted size of the list (0: no bound). When a cast gives fewer or more points, the grid
    // spacing is scaled by the square root of the miss and the model cast again; the spacing
    // never grows beyond `settings.distance`, which is what keeps the dirt closed.
    size_t minPoints = 0;
    size_t maxPoints = 0;
    std::optional<ReachFilter> reachFilter;
};

struct BatchResult {
    bool ok = false;
    size_t points = 0;
    float distance = 0;         // the grid spacing of the saved list
    size_t dropped = 0;         // points left out by the reach filter
    size_t droppedByAngle = 0;  // of them, those only the angle rule leaves out
};

// Casts the list and saves it at `out`; beside it, at NormalsPathFor(out), the surface normal of
// each point of the list in the same order and format ("x,y,z;", three decimals), which the game
// uses to leave out the pieces on the far side of the model.
BatchResult RunBatch(const BatchOptions& options);

// "dir/Car.txt" -> "dir/Car.normals.txt": the resource "LvConfig/Car.normals" beside the list.
std::filesystem::path NormalsPathFor(const std::filesystem::path& list);
// The normals of `list` (model frame, saved order: sorted as the list file is) on `mesh`.
bool SaveNormals(const Engine::MeshData& mesh, std::vector<Engine::Vec3> list,
                 const std::filesystem::path& path);

// The casts and the save on a scene already built (the model under root at rest).
BatchResult CastAndSave(AuthoringScene& scene, const std::vector<std::string>& turns,
                        float areaMargin, const ReachFilter* reachFilter = nullptr);

}  // namespace PointTool
