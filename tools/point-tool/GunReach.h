#pragma once
// Which surface points the water gun can wash. The gun sits on a rig in front of the level model:
// the drag shifts the rig sideways (yawing and rolling the gun with the shift) and tilts it about
// its X axis, and pushing it to a side turns the model about its up axis, so over a level every
// face that some jet ray meets first, at some turn of the model, can be washed. A point the jet
// never comes near (on a face looking down, under or inside the model, deep between parts) keeps
// its dirt for ever, and a level whose list holds more than 1 % of such points cannot be won.
//
// The rays are cast in the model's own frame: the model is taken at rest (identity, on layer
// "LevelObj" in the active scene) and each ray is turned by the inverse of the model's yaw.

#include <cmath>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "washing/WashingConst.h"

namespace PointTool {

struct AngleRange {
    float min = 0, max = 0;
    float Width() const { return max - min; }
};

// The rig's geometry and ranges, as the start scene sets them.
struct GunRig {
    Engine::Vec3 rest{0, 0.6f, 3};          // the rig's rest position (world)
    Engine::Vec3 holderOffset{};            // the gun holder's position in the rig's frame
    Engine::Quat holderFrame{};             // fixed turn of the holder's parent (an aim pitch)
    Engine::Vec3 nozzle{0, 0.07f, -0.47f};  // the jet's start, local to the gun holder
    Engine::Quat nozzleRotation{};          // the jet holder's turn, local to the gun holder
    AngleRange tilt{-30, 9};                // rig tilt about X, degrees
    AngleRange posX{-1.2f, 1.2f};           // rig sideways range; only the width counts
    AngleRange yaw{-14, 14};                // gun yaw over the sideways range, degrees
    AngleRange roll{-24, 24};               // gun roll over the sideways range, degrees
};

// Reads the rig from a start scene template (the "WaterGun" object with its WaterGun component,
// its "Actor" child and the jet holder named by WaterParent). False (logged) when the file cannot
// be read or holds no such rig; `rig` is then unchanged.
bool ReadGunRig(const std::filesystem::path& scenePrefab, GunRig& rig);

// How finely the gun's poses are sampled.
struct ReachSampling {
    int sideSteps = 25;   // across the sideways range
    int tiltSteps = 40;   // across the tilt range
    int turnSteps = 180;  // over a full turn of the model
};

// One jet ray in world space for a pose: `side` in [-1, 1] across the sideways range, `tilt` in
// degrees.
Engine::Ray GunRay(const GunRig& rig, float side, float tiltDeg);

// For every point (model frame), the share of the sampled tilts of the gun at which some shift
// and some turn of the model bring a jet ray's first hit on the model within `reach` of it: 0
// for a point no jet comes near, small for one the jet only grazes in a narrow window of tilt
// (a player sweeps the tilt up and down and would have to stop at that one pitch). Needs the
// model's collider in the active scene at rest. Cost: sideSteps x tiltSteps x turnSteps ray
// casts (180,000 with the default sampling, about a second on a level model).
std::vector<float> TiltWindows(const GunRig& rig, std::span<const Engine::Vec3> points, float reach,
                               const ReachSampling& sampling = {});

// How the jet meets one point over the sampled poses (sideSteps x tiltSteps x turnSteps): the
// share of the poses whose jet lands within reach of it, and the share that also meets its face
// at most the given angle from the face's normal (not grazing it).
struct JetAim {
    float reachingShare = 0;
    float squareShare = 0;
};
// For every point (model frame) with its surface normal, how the jet meets it, by the angle rule
// `maxAngleDeg`. A point without a normal is never met squarely. Same cost as TiltWindows.
std::vector<JetAim> JetAims(const GunRig& rig, std::span<const Engine::Vec3> points,
                            std::span<const Engine::Vec3> normals, float reach, float maxAngleDeg,
                            const ReachSampling& sampling = {});
// The same with a limit per point (`maxAngleDeg[i]` for point i; a missing one counts as 0).
std::vector<JetAim> JetAims(const GunRig& rig, std::span<const Engine::Vec3> points,
                            std::span<const Engine::Vec3> normals, float reach,
                            std::span<const float> maxAngleDeg, const ReachSampling& sampling = {});

// Whether some pose reaches each point at all (its tilt window above 0).
std::vector<bool> ReachablePoints(const GunRig& rig, std::span<const Engine::Vec3> points,
                                  float reach, const ReachSampling& sampling = {});

// Where the player looks from: the start scene's main camera position (world). False (logged)
// when the scene cannot be read or has no "Main Camera"; `camera` is then unchanged.
bool ReadCameraPosition(const std::filesystem::path& scenePrefab, Engine::Vec3& camera);

// How far before a point the line from the camera may meet the model with the point still seen.
constexpr float kSeenTolerance = 0.03f;

// For every point (model frame), whether the camera at `camera` sees it at some turn of the
// model about its up axis: the line from the camera to the point meets the model no nearer than
// `tolerance` before the point. A point under the model or deep inside a gap is never seen, so a
// piece there could not be found even when the jet happens to wash it. Needs the model's collider
// in the active scene at rest.
std::vector<bool> VisiblePoints(Engine::Vec3 camera, std::span<const Engine::Vec3> points,
                                float tolerance = kSeenTolerance, int turnSteps = 72);

// For every point (model frame), the share of the sampled turns of the model at which the camera
// sees it and some pose of the gun reaches it, both at that turn. A piece seen only at turns the
// jet cannot get at (deep in a crease, seen over the part the jet meets first) glows in plain
// view while the jet washes round it; one with a narrow window is found only by stopping the
// turn at that one angle. Same cost as TiltWindows plus one line test per point and turn.
std::vector<float> TurnWindows(const GunRig& rig, Engine::Vec3 camera,
                               std::span<const Engine::Vec3> points, float reach,
                               const ReachSampling& sampling = {});

// What makes a piece one a player washes off by sweeping the jet over the model, without
// hunting for one exact pose. The jet comes from above the model pitched down, so a face that
// looks down (the underside of a rounded body, say) is only grazed, at the very bottom of the
// tilt range and at the one turn that brings it round: such a piece passes a plain reach test,
// but it stays on long after the rest, and the guide's arrow (left or right) cannot point at a
// band of them all round the model. Such faces are left bare. A designer may also ask for a
// wider window of tilts (see TiltWindows); by default any tilt that reaches will do: what holds a
// level's last pieces is the angle the jet meets a face at (see maxJetAngleDeg), not how long
// the player has to hold one tilt.
struct WashRule {
    float reach = Const::CleanReach();  // largest distance from a jet hit to a washed piece
    // Share of the sampled tilts that must reach the piece (0: any that reaches).
    float minTiltShare = 0;
    // With a camera: share of the model's turns at which the piece must be both seen and
    // reached (0: seen at some turn and reached at some turn will do).
    float minTurnShare = 0;
    // Lowest y of the surface normal: faces looking down more steeply (more than about 37
    // degrees below the horizon) are left bare.
    float minNormalY = kMinNormalY;
    // The angle rule: a pose washes a piece with an ordinary aim only when its jet meets the
    // piece's face at most this far from the face's normal; a piece that only grazing jets
    // reach (a bottom face, a rim seen edge-on) is where a player's jet lands on the glow and
    // little comes off. 90 or more: no angle rule.
    float maxJetAngleDeg = kMaxJetAngleDeg;
    // Share of all sampled poses that must meet the piece within that angle (0: one will do):
    // a piece that a thousandth of the poses meets squarely is one a player hunts for.
    float minSquarePoseShare = kMinSquarePoseShare;
    // Faces looking up at least this much (normal y) get a looser limit: the gun stands about
    // level with the model, so its jet meets a roof or a wing's top at a low angle, and the spray
    // falling on such a face washes it with the rest. But the limit is no exemption: on a rim, a
    // ridge or the top of a head the jet only skims past the face, lands on the glow and little
    // comes off, so those last pieces are left bare too. 87 rather than less: the car's flat
    // roof, at about the gun's height, is met at 85 to 87 degrees and lost a band of dirt at 85.
    // 90 or more: no limit on such faces.
    float upNormalY = kUpNormalY;
    float maxUpJetAngleDeg = kMaxUpJetAngleDeg;

    // The angle limit for a point with this surface normal.
    float MaxJetAngleFor(Engine::Vec3 normal) const {
        return normal.y >= upNormalY ? maxUpJetAngleDeg : maxJetAngleDeg;
    }
    bool HasAngleRule() const { return maxJetAngleDeg < 90 || maxUpJetAngleDeg < 90; }
    // The same rule with no angle limit on any face, to count what the angle rule alone drops.
    WashRule WithoutAngleRule() const {
        WashRule plain = *this;
        plain.maxJetAngleDeg = 90;
        plain.maxUpJetAngleDeg = 90;
        return plain;
    }

    static constexpr float kMinNormalY = -0.6f;
    static constexpr float kMaxJetAngleDeg = 75.0f;
    static constexpr float kMinSquarePoseShare = 0.001f;
    static constexpr float kUpNormalY = 0.5f;
    static constexpr float kMaxUpJetAngleDeg = 87.0f;
};

// The reach a new point list is cast with: a kept piece lies within the reach of half the clean
// radius of some jet hit (about 0.2 against the jet's 0.283), so that every piece of the list
// passes the content check's full reach with room to spare.
inline float KeepReach() {
    return std::sqrt(Const::CleanRadius * 0.5f);
}

// For every point (model frame) with its surface normal (PointNormals.h), whether it passes
// `rule`; with `camera` set it must also be seen from there at some turn of the model. A point
// without a normal (0, 0, 0) fails. Needs the model's collider in the active scene at rest.
std::vector<bool> WashablePoints(const GunRig& rig, std::span<const Engine::Vec3> points,
                                 std::span<const Engine::Vec3> normals, const WashRule& rule,
                                 std::optional<Engine::Vec3> camera = std::nullopt);

// The content check: indices of the points a player could never wash off, because no jet ray
// comes within the rule's reach of them, only a narrow window of tilts does, their face looks
// down, or the camera never sees them. Empty for a list every piece of which can be washed off.
std::vector<size_t> UnwashablePoints(const GunRig& rig, Engine::Vec3 camera,
                                     std::span<const Engine::Vec3> points,
                                     std::span<const Engine::Vec3> normals,
                                     const WashRule& rule = {});

}  // namespace PointTool
