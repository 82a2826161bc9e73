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

#include <filesystem>
#include <span>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Camera.h"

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

// For every point (model frame), whether some jet ray's first hit on the model lies within
// `reach` of it. Needs the model's collider in the active scene at rest.
std::vector<bool> ReachablePoints(const GunRig& rig, std::span<const Engine::Vec3> points,
                                  float reach, const ReachSampling& sampling = {});

// Where the player looks from: the start scene's main camera position (world). False (logged)
// when the scene cannot be read or has no "Main Camera"; `camera` is then unchanged.
bool ReadCameraPosition(const std::filesystem::path& scenePrefab, Engine::Vec3& camera);

// For every point (model frame), whether the camera at `camera` sees it at some turn of the
// model about its up axis: the line from the camera to the point meets the model no nearer than
// `tolerance` before the point. A point under the model or deep inside a gap is never seen, so a
// piece there could not be found even when the jet happens to wash it. Needs the model's collider
// in the active scene at rest.
std::vector<bool> VisiblePoints(Engine::Vec3 camera, std::span<const Engine::Vec3> points,
                                float tolerance = 0.03f, int turnSteps = 72);

// The content check: indices of the points a player could never wash, because no jet ray comes
// within `reach` of them or the camera never sees them. Empty for a list every piece of which
// can be washed off.
std::vector<size_t> UnwashablePoints(const GunRig& rig, Engine::Vec3 camera,
                                     std::span<const Engine::Vec3> points, float reach);

}  // namespace PointTool
