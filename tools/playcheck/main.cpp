// playcheck: for every level given, the share of its surface points that some jet ray of the
// water gun meets within a reach, over the gun's whole drag range and every turn of the model.
//
//   playcheck --scene assets/Resources/Scenes/Start.prefab [--reach R]
//             --level Car.glb=Car.txt [--level ...] [--tilt MIN MAX] [--side S]
//             [--missed-out DIR]
//
// The reach defaults to the jet's own (washing/WashingConst.h), which the content build uses.
// --tilt and --side narrow the ranges to what a scripted player uses (side: the share of the
// sideways range it reaches). --missed-out writes each level's unreached points as a point list
// (DIR/<list name>), to look at with point-tool --show. --all is the content build's check: a
// point also counts as missed when the scene's camera never sees it, and a single missed point
// fails the run (exit 3), since that piece could never be washed off by a player; so does a piece
// whose face looks down or that only a narrow window of the gun's tilts reaches (GunReach.h,
// WashRule), which a player would hunt for with no way to find it, or one the jet meets only at
// grazing angles (--max-jet-angle, 75 degrees from the face's normal by default, and
// --max-up-jet-angle, 87 on faces looking up, where the spray falling on them helps); the points
// the angle rule alone drops are printed per level.
//
// --dirt DIRT.glb adds the look check: for each model the game tints the dirt with the grime
// palette that stands out most (washing/flux/DirtLook.h); the share of the model's surface whose
// colour is still close to that dirt must stay below kCamouflageLimit, or the run fails (exit 4).

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/assets/GlbLoader.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "point-tool/AuthoringScene.h"
#include "point-tool/GunReach.h"
#include "point-tool/PointNormals.h"
#include "washing/PointList.h"
#include "washing/WashingConst.h"
#include "washing/flux/DirtGuide.h"
#include "washing/flux/DirtLook.h"

namespace {

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Water gun reach over the level point lists"};
    std::string scenePath;
    std::vector<std::string> levels;
    float reach = Const::CleanReach();
    std::vector<float> tilt;
    float side = 1;
    std::string missedOut;
    bool all = false;
    std::string dirtPath;
    app.add_option("--scene", scenePath, "start scene template with the gun rig")->required();
    app.add_option("--level", levels, "MODEL.glb=LIST.txt")->required();
    app.add_option("--reach", reach, "largest distance from a jet hit to a washed point");
    app.add_option("--tilt", tilt, "tilt range used, degrees")->expected(2);
    app.add_option("--side", side, "share of the sideways range used (0..1)");
    app.add_option("--missed-out", missedOut, "folder for the unreached points of each level");
    app.add_flag("--all", all, "every point must be reached and seen from the camera");
    PointTool::WashRule rule;
    app.add_option("--min-tilt-share", rule.minTiltShare,
                   "with --all: share of the gun's tilts that must reach each point");
    app.add_option("--min-normal-y", rule.minNormalY, "with --all: lowest normal y of a point");
    app.add_option(
        "--min-turn-share", rule.minTurnShare,
        "with --all: share of the model's turns at which each point is seen and reached");
    app.add_option("--max-jet-angle", rule.maxJetAngleDeg,
                   "with --all: largest angle from a point's normal at which the jet washes it "
                   "(90: no angle rule)");
    app.add_option("--max-up-jet-angle", rule.maxUpJetAngleDeg,
                   "with --all: the same limit on faces looking up (90: none on them)");
    app.add_option("--min-square-share", rule.minSquarePoseShare,
                   "with --all: share of the gun's poses that must meet each point within it");
    app.add_option("--dirt", dirtPath, "dirt model (.glb) whose colours must stand out");
    CLI11_PARSE(app, argc, argv);

    PointTool::GunRig rig;
    if (!PointTool::ReadGunRig(scenePath, rig)) return 1;
    Engine::Vec3 camera;
    if (all && !PointTool::ReadCameraPosition(scenePath, camera)) return 1;
    if (tilt.size() == 2) rig.tilt = {tilt[0], tilt[1]};
    const float sideScale = std::clamp(side, 0.0f, 1.0f);
    rig.posX = {rig.posX.min * sideScale, rig.posX.max * sideScale};
    rig.yaw = {rig.yaw.min * sideScale, rig.yaw.max * sideScale};
    rig.roll = {rig.roll.min * sideScale, rig.roll.max * sideScale};

    std::optional<Engine::MeshData> dirt;
    if (!dirtPath.empty()) {
        auto bytes = ReadFile(dirtPath);
        std::string error;
        dirt = bytes ? Engine::LoadGlb(reinterpret_cast<const uint8_t*>(bytes->data()),
                                       bytes->size(), dirtPath, &error)
                     : std::nullopt;
        if (!dirt) {
            Engine::Log::Error("playcheck: cannot read the dirt model " + dirtPath + " " + error);
            return 1;
        }
    }
    bool camouflaged = false;
    int worst = 100;
    for (const std::string& level : levels) {
        const auto eq = level.find('=');
        if (eq == std::string::npos) {
            Engine::Log::Error("playcheck: --level wants MODEL.glb=LIST.txt, not " + level);
            return 2;
        }
        const std::filesystem::path glb = level.substr(0, eq), list = level.substr(eq + 1);
        auto bytes = ReadFile(glb);
        auto text = ReadFile(list);
        if (!bytes || !text) {
            Engine::Log::Error("playcheck: cannot read " + (bytes ? list : glb).string());
            return 1;
        }
        std::string error;
        auto mesh = Engine::LoadGlb(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(),
                                    glb.string(), &error);
        std::vector<GameLogic::Flux::SurfacePoint> read;
        if (!mesh || !GameLogic::Flux::PointList::Read(*text, read)) {
            Engine::Log::Error("playcheck: " + level + ": " + error);
            return 1;
        }
        std::vector<Engine::Vec3> points;
        for (const auto& p : read) points.push_back({p.x, p.y, p.z});
        if (dirt) {
            const Engine::MeshData* model[] = {&*mesh};
            const auto choice = GameLogic::Flux::PickDirtPalette(model, *dirt);
            const bool hidden = choice.alike > GameLogic::Flux::kCamouflageLimit;
            const auto pulse =
                GameLogic::Flux::PickPulseColour(model, GameLogic::Flux::DirtGuide::kColorsLow);
            std::printf(
                "%-40s dirt \"%s\", %5.1f %% of the surface looks like it; guide pulse from %s "
                "(%.1f %%)%s\n",
                glb.filename().c_str(), GameLogic::Flux::kDirtPalettes[choice.index].name,
                100.0 * choice.alike, pulse.index == 0 ? "yellow" : "cyan", 100.0 * pulse.alike,
                hidden ? "  DIRT DOES NOT STAND OUT" : "");
            camouflaged = camouflaged || hidden;
        }

        Engine::Scene scene("Playcheck");
        Engine::Scene::SetActive(&scene);
        PointTool::AuthoringScene authoring = PointTool::BuildAuthoringScene(
            scene, std::make_shared<const Engine::MeshData>(std::move(*mesh)), {});
        std::vector<bool> reached;
        if (all) {
            rule.reach = reach;
            const std::vector<Engine::Vec3> normals =
                PointTool::PointNormals(*authoring.mesh, points);
            reached.assign(points.size(), true);
            for (size_t i : PointTool::UnwashablePoints(rig, camera, points, normals, rule))
                reached[i] = false;
            // What the angle rule alone takes away: points the rest of the rule keeps.
            if (rule.HasAngleRule()) {
                const PointTool::WashRule plain = rule.WithoutAngleRule();
                std::vector<bool> keptWithout(points.size(), true);
                for (size_t i : PointTool::UnwashablePoints(rig, camera, points, normals, plain))
                    keptWithout[i] = false;
                size_t dropped = 0;
                for (size_t i = 0; i < points.size(); ++i)
                    dropped += keptWithout[i] && !reached[i] ? 1 : 0;
                std::printf(
                    "%-40s %6zu points met only at grazing angles (over %.0f degrees, "
                    "%.0f on faces looking up)\n",
                    list.filename().c_str(), dropped, rule.maxJetAngleDeg, rule.maxUpJetAngleDeg);
            }
        } else {
            reached = PointTool::ReachablePoints(rig, points, reach);
        }
        Engine::Scene::SetActive(nullptr);

        std::vector<GameLogic::Flux::SurfacePoint> missed;
        for (size_t i = 0; i < points.size(); ++i)
            if (!reached[i]) missed.push_back(read[i]);
        const size_t hit = points.size() - missed.size();
        const double share = points.empty() ? 100.0 : 100.0 * hit / points.size();
        const bool failed = all ? !missed.empty() : share < 99.0;
        std::printf("%-40s %6zu points, %6zu reached (%.2f %%)%s\n", list.filename().c_str(),
                    points.size(), hit, share,
                    !failed ? "" : (all ? "  UNWASHABLE PIECES" : "  BELOW 99 %"));
        worst = std::min(worst, failed ? 0 : static_cast<int>(share));
        if (!missedOut.empty()) {
            std::filesystem::create_directories(missedOut);
            std::ofstream out(std::filesystem::path(missedOut) / list.filename());
            out << GameLogic::Flux::PointList::Write(missed);
        }
    }
    if (worst < 99) return 3;  // with --all a failed list counts as 0
    return camouflaged ? 4 : 0;
}
