#include "levels/LevelGuide.h"

#include <algorithm>
#include <cmath>

bool LevelGuide::Update(int32_t released, int32_t threshold, bool playing, float deltaSeconds) {
    if (!playing || threshold <= 0) {
        *this = LevelGuide{};
        return false;
    }
    if (released != _lastReleased) {
        _lastReleased = released;
        _idle = 0;
        _hint = false;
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
    if (!_on) {
        _side = EGuideSide::None;
        _glowInView = false;
    }
    _hintDue = !_on && !late && _idle >= kHintSeconds;
    if (!_hintDue) _hint = false;
    return _on;
}

void LevelGuide::Aim(std::span<const Engine::Vec3> pieces, Engine::Vec3 cameraPosition,
                     const BlockedTest& blocked) {
    if (!_on) {
        _side = EGuideSide::None;
        _glowInView = false;
        return;
    }
    const EGuideSide wanted = SideFor(pieces, cameraPosition, blocked, _side, &_glowInView);
    // No arrow, or a first one, at once; the other side only once it is asked for again and
    // again, so pieces crossing the middle do not make it flicker.
    if (wanted == EGuideSide::None || _side == EGuideSide::None || wanted == _side) {
        _side = wanted;
        _asked = EGuideSide::None;
        _askedAims = 0;
        return;
    }
    _askedAims = wanted == _asked ? _askedAims + 1 : 1;
    _asked = wanted;
    if (_askedAims >= kFlipAims) {
        _side = wanted;
        _asked = EGuideSide::None;
        _askedAims = 0;
    }
}

bool LevelGuide::AnyInView(std::span<const Engine::Vec3> pieces, Engine::Vec3 cameraPosition,
                           const BlockedTest& blocked) {
    bool inView = false;
    SideFor(pieces, cameraPosition, blocked, EGuideSide::None, &inView);
    return inView;
}

EGuideSide LevelGuide::SideFor(std::span<const Engine::Vec3> pieces, Engine::Vec3 cameraPosition,
                               const BlockedTest& blocked, EGuideSide current, bool* inView) {
    if (inView) *inView = false;
    if (pieces.empty()) return EGuideSide::None;
    // The camera's bearing round the up axis; a piece is round the back when it lies on the far
    // half of the model from there, beyond the band round the axis.
    Engine::Vec2 toCamera{cameraPosition.x, cameraPosition.z};
    const float length = std::sqrt(toCamera.x * toCamera.x + toCamera.y * toCamera.y);
    toCamera = length > 1e-5f ? Engine::Vec2{toCamera.x / length, toCamera.y / length}
                              : Engine::Vec2{0, 1};
    const size_t stride = (pieces.size() + kSampleCap - 1) / kSampleCap;
    size_t looked = 0, hidden = 0;
    float across = 0;  // sum of the out-of-the-way pieces' offsets to the camera's right
    for (size_t i = 0; i < pieces.size(); i += stride) {
        const Engine::Vec3& p = pieces[i];
        ++looked;
        const float front = p.x * toCamera.x + p.z * toCamera.y;
        if (front < -kAxisBand || (blocked && blocked(p))) {
            ++hidden;
            across += p.x * toCamera.y - p.z * toCamera.x;
        }
    }
    if (inView) *inView = hidden < looked;
    if (hidden < looked) return EGuideSide::None;
    // The model turns by +speed about +Y with the gun pushed right, which carries the left half
    // towards the camera's middle: the back-left round to the front, a left side face shut off
    // at the edge of the view to face the player and the gun. Pieces on the right come the other
    // way. Pieces about the middle (shut off under a lip, at the back's middle) are carried off
    // to a side by either turn: the arrow keeps the way it already says, so that it does not
    // swap sides as they cross the middle on their way round.
    const float mean = across / static_cast<float>(hidden);
    if (std::fabs(mean) < kAxisBand && current != EGuideSide::None) return current;
    return mean > 0 ? EGuideSide::Left : EGuideSide::Right;
}
