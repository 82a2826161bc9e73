/*
 * Turns parsed JSON into animation clips and animator controllers, refusing bad data with a reason
 * instead of building something half valid. The two public readers wrap the private ones, which go
 * down from controller to state to clip to track, and a failure at any level drops the whole
 * result. The private readers may throw on a mistyped value; the public ones catch that and return
 * it as an ordinary error text. References between states are checked once the whole list is read,
 * so a finished controller has no `next` or default name that leads nowhere.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace Engine {

namespace {

using nlohmann::json;

// Names must match exactly, including case. `out` keeps its old value when the name is unknown, so
// look at the result before using it.
bool ReadProperty(const std::string& name, TrackProperty& out) {
    if (name == "position")
        out = TrackProperty::Position;
    else if (name == "rotation")
        out = TrackProperty::Rotation;
    else if (name == "euler")
        out = TrackProperty::EulerRotation;
    else if (name == "scale")
        out = TrackProperty::Scale;
    else
        return false;
    return true;
}

// Checks and converts one track, then puts its keys in time order. After a failure `track` may be
// partly filled, so the caller must discard it.
bool ReadTrack(const json& j, TransformTrack& track, std::string& error) {
    if (!j.is_object()) {
        error = "a track is not an object";
        return false;
    }
    track.path = j.value("path", std::string());
    const std::string prop = j.value("property", std::string());
    if (!ReadProperty(prop, track.property)) {
        error = "unknown track property '" + prop + "'";
        return false;
    }
    // One number for the time plus the value: four for a quaternion, three for everything else.
    const size_t width = track.property == TrackProperty::Rotation ? 5 : 4;
    // The contains() test has to come first, because operator[] on a const JSON object must not be
    // given a missing key. A missing list becomes null and is reported just like an empty one.
    const json& keys = j.contains("keys") ? j["keys"] : json();
    if (!keys.is_array() || keys.empty()) {
        error = "track '" + track.path + "' (" + prop + ") has no keys";
        return false;
    }
    for (const json& k : keys) {
        bool ok = k.is_array() && k.size() == width;
        for (size_t i = 0; ok && i < width; ++i)
            ok = k[i].is_number() && std::isfinite(k[i].get<double>());
        if (!ok) {
            error = "track '" + track.path + "' (" + prop + "): a key must be " +
                    std::to_string(width) + " numbers [time, values...]";
            return false;
        }
        Keyframe key;
        key.time = k[0].get<float>();
        key.value = {k[1].get<float>(), k[2].get<float>(), k[3].get<float>(),
                     width == 5 ? k[4].get<float>() : 0.0f};
        // Normalised here so that playback starts from unit quaternions; for example (0, 0, 2, 2)
        // is stored as about (0, 0, 0.707, 0.707).
        if (track.property == TrackProperty::Rotation) {
            Quat q = Quat(key.value.x, key.value.y, key.value.z, key.value.w).Normalized();
            key.value = {q.x, q.y, q.z, q.w};
        }
        track.keys.push_back(key);
    }
    // Data may list keys in any order. The sort is stable, so two keys at the same time, say 0.4
    // with A and then 0.4 with B, stay in that order.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    // After the sort the first key is the earliest, so this one test covers the whole track. It
    // relies on the list not being empty, which was checked above.
    if (track.keys.front().time < 0) {
        error = "track '" + track.path + "' (" + prop + ") has a key before time 0";
        return false;
    }
    return true;
}

// A clip without "tracks" is valid and comes back empty, not null; null means an error. One bad
// track refuses the whole clip.
std::shared_ptr<AnimationClip> ReadClipImpl(const json& j, std::string& error) {
    if (!j.is_object()) {
        error = "a clip is not an object";
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->name = j.value("name", std::string());
    if (j.contains("tracks")) {
        if (!j["tracks"].is_array()) {
            error = "clip tracks are not a list";
            return nullptr;
        }
        for (const json& t : j["tracks"]) {
            TransformTrack track;
            if (!ReadTrack(t, track, error)) return nullptr;
            clip->tracks.push_back(std::move(track));
        }
    }
    return clip;
}

std::shared_ptr<AnimatorController> ReadControllerImpl(const json& j, std::string& error) {
    if (!j.is_object() || !j.contains("states") || !j["states"].is_array()) {
        error = "an animator controller needs a list of states";
        return nullptr;
    }
    auto ctrl = std::make_shared<AnimatorController>();
    for (const json& s : j["states"]) {
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
            error = "a state has no name";
            return nullptr;
        }
        AnimatorState state;
        state.name = s["name"].get<std::string>();
        // The state is added at the end of the loop body, so this search sees just the earlier
        // ones. Names have to be unique because Find returns the first match.
        if (ctrl->Find(state.name)) {
            error = "state '" + state.name + "' is defined twice";
            return nullptr;
        }
        state.loop = s.value("loop", false);
        state.speed = s.value("speed", 1.0f);
        state.next = s.value("next", std::string());
        // Entries that are not strings are skipped without an error, and names are not looked up
        // in the behaviour registry here.
        if (s.contains("behaviours"))
            for (const json& b : s["behaviours"])
                if (b.is_string()) state.behaviours.push_back(b.get<std::string>());
        if (s.contains("clip")) {
            // The clip's reason goes into its own string so that the state's name can be put in
            // front of it.
            std::string why;
            auto clip = ReadClipImpl(s["clip"], why);
            if (!clip) {
                error = "state '" + state.name + "': " + why;
                return nullptr;
            }
            if (clip->name.empty()) clip->name = state.name;
            state.clip = std::move(clip);
        }
        ctrl->states.push_back(std::move(state));
    }
    // This needs a second pass because a state may name one listed after it, such as "exit" moving
    // on to a later "hidden". A state may also name itself.
    for (const AnimatorState& s : ctrl->states)
        if (!s.next.empty() && !ctrl->Find(s.next)) {
            error = "state '" + s.name + "' moves on to unknown state '" + s.next + "'";
            return nullptr;
        }
    // Without an explicit default the first state is used. An empty state list is accepted and
    // leaves the default name empty, which the check below lets through.
    ctrl->defaultState =
        j.value("defaultState", ctrl->states.empty() ? std::string() : ctrl->states[0].name);
    if (!ctrl->defaultState.empty() && !ctrl->Find(ctrl->defaultState)) {
        error = "default state '" + ctrl->defaultState + "' does not exist";
        return nullptr;
    }
    return ctrl;
}

}  // namespace

// The pointer refers to an element of `states`, so it is valid only while the controller lives and
// its list is not changed.
const AnimatorState* AnimatorController::Find(std::string_view name) const {
    for (const AnimatorState& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

// Mistyped values ("loop": "yes") make the JSON library throw; they are content errors.
std::shared_ptr<AnimationClip> ReadAnimationClip(const json& j, std::string& error) {
    try {
        return ReadClipImpl(j, error);
    } catch (const json::exception& e) {
        error = e.what();
        return nullptr;
    }
}

std::shared_ptr<AnimatorController> ReadAnimatorController(const json& j, std::string& error) {
    try {
        return ReadControllerImpl(j, error);
    } catch (const json::exception& e) {
        error = e.what();
        return nullptr;
    }
}

}  // namespace Engine
