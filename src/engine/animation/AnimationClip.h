#pragma once
// Keyframed transform animation as plain data. A clip holds tracks; each track drives one
// property (position, rotation, Euler rotation or scale) of the animated object or of a
// descendant named by a relative path ("" for the object itself, "Body/Gun" for a child), and
// only the properties that have a track are written. Values between keys are interpolated
// linearly (rotations: spherical); before the first key the first value holds, after the last key
// the last one.
//
// Euler tracks interpolate the three angles (degrees) one by one, so a track from 0 to 360 makes
// a full turn; quaternion tracks take the short way.

#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace Engine {

enum class TrackProperty { Position, Rotation, EulerRotation, Scale };

struct Keyframe {
    float time = 0;
    Vec4 value{};  // xyz for vectors and Euler angles, xyzw for quaternions
};

struct TransformTrack {
    std::string path;
    TrackProperty property = TrackProperty::Position;
    std::vector<Keyframe> keys;  // ascending time
};

struct AnimationClip {
    std::string name;
    std::vector<TransformTrack> tracks;
    // Time of the last key over all tracks (0 for a clip without keys).
    float Length() const;
};

// Value of a track at `time` (no keys: zero).
Vec4 SampleTrack(const TransformTrack& track, float time);

}  // namespace Engine
