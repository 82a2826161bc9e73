#include "point-tool/GunReach.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace PointTool {

using Engine::Quat;
using Engine::Vec3;
using nlohmann::json;

namespace {

constexpr float kRayLength = 100.0f;  // as far as the gun casts

// Looks at direct children only; the first of several with the same name wins, and null means
// there is none.
const json* FindChild(const json& node, const std::string& name) {
    auto it = node.find("children");
    if (it == node.end() || !it->is_array()) return nullptr;
    for (const json& child : *it)
        if (child.value("name", "") == name) return &child;
    return nullptr;
}

// The node at a "/"-separated path below `node`, adding up the local positions on the way.
const json* FindPath(const json& node, const std::string& path, Vec3& offset) {
    const json* at = &node;
    std::stringstream parts(path);
    for (std::string part; std::getline(parts, part, '/');) {
        // Empty parts are skipped, so "a//b" equals "a/b" and an empty path ends at the start node
        // itself.
        if (part.empty()) continue;
        at = FindChild(*at, part);
        if (!at) return nullptr;
        if (auto t = at->find("transform"); t != at->end()) {
            // Only positions are summed, without the rotations of the nodes above, on top of what
            // the caller passed in; Compose is the one that takes rotations into account.
            if (auto p = t->find("position"); p != t->end() && p->is_array() && p->size() == 3)
                offset += Vec3{(*p)[0].get<float>(), (*p)[1].get<float>(), (*p)[2].get<float>()};
        }
    }
    return at;
}

// A node's local position and rotation (Euler degrees, the engine's convention); no scale.
struct LocalPose {
    Vec3 position{};
    Quat rotation{};
};

LocalPose ReadLocalPose(const json& node) {
    LocalPose pose;
    auto t = node.find("transform");
    if (t == node.end()) return pose;
    if (auto p = t->find("position"); p != t->end() && p->is_array() && p->size() == 3)
        pose.position = {(*p)[0].get<float>(), (*p)[1].get<float>(), (*p)[2].get<float>()};
    if (auto r = t->find("rotation"); r != t->end() && r->is_array() && r->size() == 3)
        pose.rotation =
            Quat::FromEuler((*r)[0].get<float>(), (*r)[1].get<float>(), (*r)[2].get<float>());
    return pose;
}

// The nodes on a "/"-separated path below `node`, in order; empty when a step is missing.
std::vector<const json*> NodesOnPath(const json& node, const std::string& path) {
    std::vector<const json*> nodes;
    const json* at = &node;
    std::stringstream parts(path);
    for (std::string part; std::getline(parts, part, '/');) {
        if (part.empty()) continue;
        at = FindChild(*at, part);
        if (!at) return {};
        nodes.push_back(at);
    }
    return nodes;
}

// Position and rotation of the end of `nodes` in the frame of their first node's parent.
LocalPose Compose(const std::vector<const json*>& nodes, size_t from, size_t to) {
    LocalPose acc;
    for (size_t i = from; i < to; ++i) {
        const LocalPose local = ReadLocalPose(*nodes[i]);
        // The local offset is turned by the rotation gathered so far, before this node's own is
        // added. Below a parent turned 90 degrees about Y, a child at (0, 0, 1) lands on the X
        // axis.
        acc.position = acc.position + acc.rotation * local.position;
        acc.rotation = acc.rotation * local.rotation;
    }
    return acc;
}

// Leaves `out` as it was when the key is missing or its value is not a pair.
bool ReadRange(const json& props, const char* key, AngleRange& out) {
    auto it = props.find(key);
    if (it == props.end() || !it->is_array() || it->size() != 2) return false;
    out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    return true;
}

// Reads and parses a scene template and hands it to `read`. A file that cannot be read or
// parsed, or a value of the wrong JSON type met while reading, is logged under `where` and
// answered false.
template <class Read>
bool ReadScene(const std::filesystem::path& scenePrefab, const std::string& where, Read&& read) {
    std::ifstream in(scenePrefab);
    if (!in) {
        Engine::Log::Error(where + ": cannot read the file");
        return false;
    }
    // The call to `read` lies inside the try as well, since a value of the wrong type throws only
    // when it is fetched.
    try {
        return read(json::parse(in));
    } catch (const json::exception& e) {
        Engine::Log::Error(where + ": " + e.what());
        return false;
    }
}

}  // namespace

bool ReadGunRig(const std::filesystem::path& scenePrefab, GunRig& rig) {
    const std::string where = "point-tool: gun rig in " + scenePrefab.string();
    return ReadScene(scenePrefab, where, [&](const json& scene) {
        Vec3 base{};
        const json* gunObj = FindPath(scene, "WaterGun", base);
        if (!gunObj) {
            Engine::Log::Error(where + ": no object \"WaterGun\"");
            return false;
        }
        const json* props = nullptr;
        if (auto comps = gunObj->find("components"); comps != gunObj->end() && comps->is_array())
            for (const json& c : *comps)
                if (c.value("type", "") == "WaterGun" && c.contains("properties"))
                    props = &c["properties"];
        if (!props) {
            Engine::Log::Error(where + ": no WaterGun component");
            return false;
        }
        // Filled apart from the caller's rig, which therefore stays untouched when a later check
        // fails.
        GunRig read;
        Vec3 actor = base;
        Vec3 holder{}, nozzle{};
        const std::string actorPath = props->value("ActorTrans", "");
        const std::string gunPath = props->value("GunTrans", "");
        const std::string waterPath = props->value("WaterParent", "");
        // The paths must nest, rig around gun around water, because the node lists below are cut
        // by depth.
        if (!FindPath(*gunObj, actorPath, actor) || !FindPath(*gunObj, gunPath, holder) ||
            !FindPath(*gunObj, waterPath, nozzle) || !waterPath.starts_with(gunPath) ||
            !gunPath.starts_with(actorPath)) {
            Engine::Log::Error(where + ": ActorTrans, GunTrans or WaterParent not found");
            return false;
        }
        read.rest = actor;
        // Between the rig and the gun holder there may be fixed nodes (a downward aim, say); the
        // holder's own rotation is what the drag sets, so only its position counts. Below the
        // holder, every node's position and rotation carry the jet.
        const std::vector<const json*> toGun = NodesOnPath(*gunObj, gunPath);
        const std::vector<const json*> toWater = NodesOnPath(*gunObj, waterPath);
        const size_t actorDepth = NodesOnPath(*gunObj, actorPath).size();
        // With ActorTrans "A", GunTrans "A/B/C" and WaterParent "A/B/C/D" the depths are 1, 3 and
        // 4: this composes B alone, C adds only its position, and the jet is composed from D.
        const LocalPose between = Compose(toGun, actorDepth, toGun.size() - 1);
        read.holderFrame = between.rotation;
        read.holderOffset =
            between.position + between.rotation * ReadLocalPose(*toGun.back()).position;
        const LocalPose jet = Compose(toWater, toGun.size(), toWater.size());
        read.nozzle = jet.position;
        read.nozzleRotation = jet.rotation;
        if (!ReadRange(*props, "ActorRotRange", read.tilt) ||
            !ReadRange(*props, "GunPosRangeX", read.posX) ||
            !ReadRange(*props, "GunRotRangeY", read.yaw) ||
            !ReadRange(*props, "GunRotRangeZ", read.roll)) {
            Engine::Log::Error(where + ": a range is missing");
            return false;
        }
        rig = read;
        return true;
    });
}

// One number, `side` from -1 to 1, shifts the rig and turns the gun together. With widths of 4, 60
// and 20 for posX, yaw and roll, side = 1 gives a shift of 2, a yaw of 30 and a roll of -10
// degrees.
Engine::Ray GunRay(const GunRig& rig, float side, float tiltDeg) {
    const Vec3 rigPos{rig.rest.x + side * rig.posX.Width() / 2, rig.rest.y, rig.rest.z};
    const Quat rigRot = Quat::FromEuler(tiltDeg, 0, 0);
    const Quat gunRot =
        Quat::FromEuler(0, side * rig.yaw.Width() / 2, -side * rig.roll.Width() / 2);
    const Vec3 holderPos = rigPos + rigRot * rig.holderOffset;
    // Read from the right: the gun's own turn applies first, then the fixed frame of the holder,
    // then the tilt of the rig. Another order would turn the gun about other axes.
    const Quat rot = rigRot * rig.holderFrame * gunRot;
    return {holderPos + rot * rig.nozzle, rot * rig.nozzleRotation * Vec3::Forward()};
}

namespace {

// Casts the gun's sampled jet rays at every sampled turn of the model and calls
// `reached(point, tiltStep, turnStep, direction)` for each point within `reach` of a ray's first
// hit (once per hit, so once per pose; a point may be reported many times for one tilt and
// turn). `direction` is the jet's, in the model's frame.
template <typename Reached>
void SweepJet(const GunRig& rig, std::span<const Vec3> points, float reach,
              const ReachSampling& sampling, Reached&& reached) {
    if (points.empty() || reach <= 0) return;

    // Points bucketed in cubes of edge `reach`: a hit only looks at its 27 neighbouring cubes.
    auto cellOf = [reach](Vec3 p) {
        return std::array<int32_t, 3>{static_cast<int32_t>(std::floor(p.x / reach)),
                                      static_cast<int32_t>(std::floor(p.y / reach)),
                                      static_cast<int32_t>(std::floor(p.z / reach))};
    };
    auto key = [](int32_t x, int32_t y, int32_t z) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(x) & 0x1FFFFF) << 42) |
               (static_cast<uint64_t>(static_cast<uint32_t>(y) & 0x1FFFFF) << 21) |
               static_cast<uint64_t>(static_cast<uint32_t>(z) & 0x1FFFFF);
    };
    std::unordered_map<uint64_t, std::vector<uint32_t>> cells;
    for (uint32_t i = 0; i < points.size(); ++i) {
        const auto c = cellOf(points[i]);
        cells[key(c[0], c[1], c[2])].push_back(i);
    }

    const uint32_t mask = Engine::Layers::GetMask({"LevelObj"});
    const float reach2 = reach * reach;
    const int sides = std::max(sampling.sideSteps, 1);
    const int tilts = std::max(sampling.tiltSteps, 1);
    const int turns = std::max(sampling.turnSteps, 1);
    for (int t = 0; t < tilts; ++t) {
        const float tilt =
            tilts == 1 ? rig.tilt.min
                       : rig.tilt.min + rig.tilt.Width() * static_cast<float>(t) / (tilts - 1);
        for (int s = 0; s < sides; ++s) {
            const float side = sides == 1 ? 0 : -1 + 2.0f * static_cast<float>(s) / (sides - 1);
            const Engine::Ray ray = GunRay(rig, side, tilt);
            for (int k = 0; k < turns; ++k) {
                // The model turned by a about Y is the ray turned by -a about the model.
                const Quat undo =
                    Quat::AngleAxis(-360.0f * static_cast<float>(k) / turns, Vec3::Up());
                Engine::RaycastHit hit;
                if (!Engine::Physics::Raycast(undo * ray.origin, undo * ray.direction, kRayLength,
                                              mask, hit))
                    continue;
                const Vec3 direction = undo * ray.direction;
                const auto c = cellOf(hit.point);
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dz = -1; dz <= 1; ++dz) {
                            auto it = cells.find(key(c[0] + dx, c[1] + dy, c[2] + dz));
                            if (it == cells.end()) continue;
                            for (uint32_t i : it->second) {
                                const Vec3 d = points[i] - hit.point;
                                if (d.x * d.x + d.y * d.y + d.z * d.z < reach2)
                                    reached(i, t, k, direction);
                            }
                        }
            }
        }
    }
}

// Whether the line from `eye` to `point` meets the model no nearer than `tolerance` before it.
bool SeenFrom(Vec3 eye, Vec3 point, float tolerance, uint32_t mask) {
    const Vec3 d = point - eye;
    const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (distance <= tolerance) return false;
    Engine::RaycastHit hit;
    // The cast stops `tolerance` short of the point, or the surface it lies on would hide it: at
    // distance 5 with tolerance 0.1 the ray runs 4.9.
    return !Engine::Physics::Raycast(eye, d / distance, distance - tolerance, mask, hit);
}

}  // namespace

std::vector<float> TiltWindows(const GunRig& rig, std::span<const Vec3> points, float reach,
                               const ReachSampling& sampling) {
    std::vector<float> shares(points.size(), 0.0f);
    // Tilts that reach each point, each counted once whatever the shift and the turn.
    std::vector<int> windows(points.size(), 0);
    std::vector<int> lastTilt(points.size(), -1);
    SweepJet(rig, points, reach, sampling, [&](uint32_t i, int t, int, Vec3) {
        if (lastTilt[i] == t) return;
        lastTilt[i] = t;
        ++windows[i];
    });
    const int tilts = std::max(sampling.tiltSteps, 1);
    for (size_t i = 0; i < points.size(); ++i)
        shares[i] = static_cast<float>(windows[i]) / static_cast<float>(tilts);
    return shares;
}

std::vector<float> TurnWindows(const GunRig& rig, Vec3 camera, std::span<const Vec3> points,
                               float reach, const ReachSampling& sampling) {
    const int turns = std::max(sampling.turnSteps, 1);
    // Turn steps at which some pose of the gun reaches each point, one bit per step.
    const size_t words = (static_cast<size_t>(turns) + 63) / 64;
    std::vector<uint64_t> reachedAt(points.size() * words, 0);
    SweepJet(rig, points, reach, sampling, [&](uint32_t i, int, int k, Vec3) {
        reachedAt[i * words + static_cast<size_t>(k) / 64] |= uint64_t{1} << (k % 64);
    });
    const uint32_t mask = Engine::Layers::GetMask({"LevelObj"});
    std::vector<int> both(points.size(), 0);
    for (int k = 0; k < turns; ++k) {
        const Vec3 eye =
            Quat::AngleAxis(-360.0f * static_cast<float>(k) / turns, Vec3::Up()) * camera;
        for (size_t i = 0; i < points.size(); ++i) {
            const bool reached =
                (reachedAt[i * words + static_cast<size_t>(k) / 64] >> (k % 64)) & 1;
            if (reached && SeenFrom(eye, points[i], kSeenTolerance, mask)) ++both[i];
        }
    }
    std::vector<float> shares(points.size(), 0.0f);
    for (size_t i = 0; i < points.size(); ++i)
        shares[i] = static_cast<float>(both[i]) / static_cast<float>(turns);
    return shares;
}

std::vector<JetAim> JetAims(const GunRig& rig, std::span<const Vec3> points,
                            std::span<const Vec3> normals, float reach, float maxAngleDeg,
                            const ReachSampling& sampling) {
    const std::vector<float> limits(points.size(), maxAngleDeg);
    return JetAims(rig, points, normals, reach, limits, sampling);
}

std::vector<JetAim> JetAims(const GunRig& rig, std::span<const Vec3> points,
                            std::span<const Vec3> normals, float reach,
                            std::span<const float> maxAngleDeg, const ReachSampling& sampling) {
    std::vector<JetAim> aims(points.size());
    // cos of each point's limit; a point without one is met squarely by no jet (cos above 1).
    std::vector<float> cosMax(points.size(), 2.0f);
    for (size_t i = 0; i < points.size() && i < maxAngleDeg.size(); ++i)
        cosMax[i] = std::cos(maxAngleDeg[i] * Engine::kDeg2Rad);
    std::vector<int> reaching(points.size(), 0), square(points.size(), 0);
    SweepJet(rig, points, reach, sampling, [&](uint32_t i, int, int, Vec3 direction) {
        ++reaching[i];
        // The jet against the face: straight on is 0 degrees, along it 90.
        const Vec3 n = i < normals.size() ? normals[i] : Vec3{};
        const float len = n.Length();
        if (len > 0 && -Engine::Dot(direction, n) / len >= cosMax[i]) ++square[i];
    });
    const float poses = static_cast<float>(std::max(sampling.sideSteps, 1)) *
                        static_cast<float>(std::max(sampling.tiltSteps, 1)) *
                        static_cast<float>(std::max(sampling.turnSteps, 1));
    for (size_t i = 0; i < points.size(); ++i) {
        aims[i].reachingShare = static_cast<float>(reaching[i]) / poses;
        aims[i].squareShare = static_cast<float>(square[i]) / poses;
    }
    return aims;
}

std::vector<bool> ReachablePoints(const GunRig& rig, std::span<const Vec3> points, float reach,
                                  const ReachSampling& sampling) {
    const std::vector<float> shares = TiltWindows(rig, points, reach, sampling);
    std::vector<bool> reached(points.size(), false);
    for (size_t i = 0; i < points.size(); ++i) reached[i] = shares[i] > 0;
    return reached;
}

bool ReadCameraPosition(const std::filesystem::path& scenePrefab, Vec3& camera) {
    const std::string where = "point-tool: camera in " + scenePrefab.string();
    return ReadScene(scenePrefab, where, [&](const json& scene) {
        Vec3 at{};
        // Only the position is read, and `camera` is written only when the object is found.
        if (!FindPath(scene, "Main Camera", at)) {
            Engine::Log::Error(where + ": no object \"Main Camera\"");
            return false;
        }
        camera = at;
        return true;
    });
}

std::vector<bool> VisiblePoints(Vec3 camera, std::span<const Vec3> points, float tolerance,
                                int turnSteps) {
    std::vector<bool> seen(points.size(), false);
    const uint32_t mask = Engine::Layers::GetMask({"LevelObj"});
    const int turns = std::max(turnSteps, 1);
    for (int k = 0; k < turns; ++k) {
        // The model turned by a is the camera turned by -a about the model.
        const Vec3 eye =
            Quat::AngleAxis(-360.0f * static_cast<float>(k) / turns, Vec3::Up()) * camera;
        for (size_t i = 0; i < points.size(); ++i)
            if (!seen[i] && SeenFrom(eye, points[i], tolerance, mask)) seen[i] = true;
    }
    return seen;
}

std::vector<bool> WashablePoints(const GunRig& rig, std::span<const Vec3> points,
                                 std::span<const Vec3> normals, const WashRule& rule,
                                 std::optional<Vec3> camera) {
    const std::vector<float> shares = TiltWindows(rig, points, rule.reach);
    std::vector<bool> washable(points.size(), false);
    for (size_t i = 0; i < points.size(); ++i) {
        const bool facing =
            i < normals.size() && normals[i].SqrLength() > 0 && normals[i].y >= rule.minNormalY;
        washable[i] = facing && shares[i] > 0 && shares[i] >= rule.minTiltShare;
    }
    if (camera) {
        const std::vector<bool> seen = VisiblePoints(*camera, points);
        for (size_t i = 0; i < points.size(); ++i) washable[i] = washable[i] && seen[i];
    }
    if (rule.HasAngleRule()) {
        // Faces looking up have the looser limit; a point without a normal has failed already.
        std::vector<float> limits(points.size(), rule.maxJetAngleDeg);
        for (size_t i = 0; i < points.size() && i < normals.size(); ++i)
            limits[i] = rule.MaxJetAngleFor(normals[i]);
        const std::vector<JetAim> aims = JetAims(rig, points, normals, rule.reach, limits);
        // A limit of 90 or more is none: any jet that lands near the point will do.
        for (size_t i = 0; i < points.size(); ++i)
            washable[i] = washable[i] &&
                          (limits[i] >= 90 || (aims[i].squareShare > 0 &&
                                               aims[i].squareShare >= rule.minSquarePoseShare));
    }
    if (camera && rule.minTurnShare > 0) {
        const std::vector<float> turns = TurnWindows(rig, *camera, points, rule.reach);
        for (size_t i = 0; i < points.size(); ++i)
            washable[i] = washable[i] && turns[i] >= rule.minTurnShare;
    }
    return washable;
}

std::vector<size_t> UnwashablePoints(const GunRig& rig, Vec3 camera, std::span<const Vec3> points,
                                     std::span<const Vec3> normals, const WashRule& rule) {
    const std::vector<bool> washable = WashablePoints(rig, points, normals, rule, camera);
    std::vector<size_t> missed;
    // The indices come out in ascending order and refer to `points`.
    for (size_t i = 0; i < points.size(); ++i)
        if (!washable[i]) missed.push_back(i);
    return missed;
}

}  // namespace PointTool
