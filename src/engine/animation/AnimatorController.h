#pragma once
// The states an Animator can be in. Each state plays one clip, looping or once; a state that
// plays once and names a `next` state moves on to it when its clip ends (leftover time carries
// over). A state without `next` holds its last pose until it is told to play something else.
// Controllers are shared, read-only data: every clone of an animated object uses the same one.
//
// JSON (inline in a template's Animator properties, or a resource of its own):
//   { "defaultState": "none",
//     "states": [
//       { "name": "exit", "loop": false, "speed": 1, "next": "hidden",
//         "behaviours": ["WaterGunAnimEvnt"],
//         "clip": { "tracks": [
//           { "path": "", "property": "position", "keys": [[0, 0, 0, 0], [0.4, 0, -1, 0]] },
//           { "path": "Gun", "property": "euler", "keys": [[0, 0, 0, 0], [0.4, 0, 90, 0]] } ] } } ]
//           }
// A key is [time, x, y, z] ("position", "scale", "euler" in degrees) or [time, x, y, z, w]
// ("rotation", a quaternion). "behaviours" name StateMachineBehaviour types registered with
// StateMachineBehaviours::Register; each animator makes its own instances.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/animation/AnimationClip.h"

namespace Engine {

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // null: an empty pose of length 0
    bool loop = false;
    float speed = 1;
    std::string next;
    std::vector<std::string> behaviours;

    float Length() const { return clip ? clip->Length() : 0.0f; }
};

struct AnimatorController {
    std::string defaultState;
    std::vector<AnimatorState> states;

    const AnimatorState* Find(std::string_view name) const;
};

// Reads a clip or a controller from JSON (format above). On a problem returns null and puts a
// readable reason into `error`.
std::shared_ptr<AnimationClip> ReadAnimationClip(const nlohmann::json& json, std::string& error);
std::shared_ptr<AnimatorController> ReadAnimatorController(const nlohmann::json& json,
                                                           std::string& error);

}  // namespace Engine
