/*
 * Finds a clip's length and samples its tracks, relying on each track's keys being in ascending
 * time.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

namespace Engine {

float AnimationClip::Length() const {
    float length = 0;
    for (const TransformTrack& t : tracks)
        if (!t.keys.empty()) length = std::max(length, t.keys.back().time);
    return length;
}

Vec4 SampleTrack(const TransformTrack& track, float time) {
    const auto& keys = track.keys;
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Strictly between the first and last key, hi is the first key later than time and lo the one
    // before it, so both exist. With keys at 0, 1 and 3 and time 1.5, lo is 1, hi is 3 and f is
    // 0.25.
    auto hi = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    auto lo = hi - 1;
    const float span = hi->time - lo->time;
    const float f = span > 0 ? (time - lo->time) / span : 1.0f;
    const Vec4 a = lo->value, b = hi->value;
    if (track.property == TrackProperty::Rotation) {
        Quat q = Slerp(Quat(a.x, a.y, a.z, a.w), Quat(b.x, b.y, b.z, b.w), f);
        return {q.x, q.y, q.z, q.w};
    }
    return {LerpF(a.x, b.x, f), LerpF(a.y, b.y, f), LerpF(a.z, b.z, f), LerpF(a.w, b.w, f)};
}

}  // namespace Engine
