#include "levels/LevelGuide.h"

#include <algorithm>
#include <cmath>

bool LevelGuide::Update(int32_t released, int32_t threshold, bool playing, float deltaSeconds) {
    if (!playing || threshold <= 0) {
        _on = false;
        _lastReleased = -1;
        _idle = 0;
        _side = EGuideSide::None;
        return false;
    }
    if (released != _lastReleased) {
        _lastReleased = released;
        _idle = 0;
    } else {
        _idle += std::max(deltaSeconds, 0.0f);
    }
    const int32_t remaining = threshold - released;
    const int32_t last =
        std::max(kLastPieces, static_cast<int32_t>(std::ceil(kLastShare * threshold)));
    const bool late = static_cast<float>(released) >= kIdleFromShare * threshold;
    // Once on it stays on for the rest of the play: a guide that blinks out when the player
    // washes one piece would hide the rest again.
    _on = _on || (remaining > 0 && remaining <= last) || (late && _idle >= kIdleSeconds);
    if (!_on) _side = EGuideSide::None;
    return _on;
}

void LevelGuide::Aim(std::span<const Engine::Vec3> pieces, Engine::Vec3 cameraPosition,
                     const BlockedTest& blocked) {
    _side = _on ? SideFor(pieces, cameraPosition, blocked, _side) : EGuideSide::None;
}

EGuideSide LevelGuide::SideFor(std::span<const Engine::Vec3> pieces, Engine::Vec3 cameraPosition,
                               const BlockedTest& blocked, EGuideSide current) {
    if (pieces.empty()) return EGuideSide::None;
    // The camera's bearing round the up axis; a piece is round the back when it lies on the far
    // half of the model from there.
    Engine::Vec2 toCamera{cameraPosition.x, cameraPosition.z};
    const float length = std::sqrt(toCamera.x * toCamera.x + toCamera.y * toCamera.y);
    toCamera = length > 1e-5f ? Engine::Vec2{toCamera.x / length, toCamera.y / length}
                              : Engine::Vec2{0, 1};
    const size_t stride = (pieces.size() + kSampleCap - 1) / kSampleCap;
    size_t looked = 0, back = 0, shut = 0;
    float backAcross = 0;   // sum of the back pieces' offsets to the camera's right
    float frontAcross = 0;  // and of the shut-off pieces' in front
    for (size_t i = 0; i < pieces.size(); i += stride) {
        const Engine::Vec3& p = pieces[i];
        ++looked;
        const float front = p.x * toCamera.x + p.z * toCamera.y;
        const float across = p.x * toCamera.y - p.z * toCamera.x;
        if (front < 0) {
            ++back;
            backAcross += across;
        } else if (blocked && blocked(p)) {
            ++shut;
            frontAcross += across;
        }
    }
    if (static_cast<float>(back + shut) <= kHiddenShare * static_cast<float>(looked))
        return EGuideSide::None;
    // The model turns by +speed about +Y with the gun pushed right, which carries the back-left
    // round to the front; pieces back-right come round the other way.
    if (back >= shut) return backAcross > 0 ? EGuideSide::Left : EGuideSide::Right;
    // Mostly in front but shut off: any turn shows them from another side. Keep turning the way
    // the arrow already says; else turn them out towards the side they are on.
    if (current != EGuideSide::None) return current;
    return frontAcross > 0 ? EGuideSide::Right : EGuideSide::Left;
}
