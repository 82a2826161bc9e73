#pragma once
// When the remaining-dirt guide is on, and which way it points. The guide switches on once the
// pieces still standing between the player and the win are few (5 % of the threshold), or
// when the player has gone a few seconds without washing a piece off late in the level; it
// switches off when the play ends. While on, the attached pieces pulse (the washing world draws
// that), and when all of them are out of the player's way, an arrow at the screen's side says
// which way to push the gun to turn them round. Out of the way is round the back of the model,
// seen from the camera, or in front but shut off by another part of it: from the camera (under a
// bumper) or from the gun's nozzle (a seat seen over a backrest that the jet meets first). While
// one glowing piece is in view and in reach there is no arrow: the glow says where to aim, and
// an arrow then would send the player past it. The arrow changes sides only when the other side
// has been asked for kFlipAims aims in a row, so it does not flicker as pieces cross the middle.
//
// Early in a level the guide is off, but a player may stand before a clean side spraying at
// nothing: below kIdleFromShare, after kHintSeconds without a piece coming off while nothing in
// view is left to wash, the turn hint ("push to the side to turn") shows until a piece comes off.
//
// Plain logic over numbers and positions: the level manager updates it once per frame and asks
// for the arrow every few frames. Main thread.

#include <cstdint>
#include <functional>
#include <span>

#include "engine/math/Math.h"

// Which side the arrow stands at: the side to push the gun to.
enum class EGuideSide : int32_t { None = 0, Left = -1, Right = 1 };

class LevelGuide {
public:
    // Pieces left before the win, as a share of the threshold, that switch the guide on (at
    // least kLastPieces): from 95 % on the bar. With 3 % the bar's last stretch from 95 to 97 %
    // was washed blind, a stray piece now and then, and often took longer than the guided rest.
    static constexpr float kLastShare = 0.05f;
    static constexpr int32_t kLastPieces = 3;
    // Seconds without a release that switch it on, once kIdleFromShare of the threshold is done.
    static constexpr float kIdleSeconds = 4.0f;
    static constexpr float kIdleFromShare = 0.85f;
    // Aims in a row that must ask for the other side before the arrow moves there.
    static constexpr int32_t kFlipAims = 4;
    // Seconds without a release, below kIdleFromShare, before the turn hint may show.
    static constexpr float kHintSeconds = 3.0f;
    // Half width of the band about the model's up axis, seen from the camera. A piece in it
    // (a lamp on a roof's middle) is barely carried round by a turn: it is round the back only
    // beyond the band, and out-of-the-way pieces whose mean offset to a side lies within it
    // keep the arrow's side. By depth or side alone, such pieces would swap the arrow at the
    // slightest turn.
    static constexpr float kAxisBand = 0.15f;
    // Most pieces looked at per frame: an even spread of them gives the shares just as well, and
    // keeps the blocked test's ray casts few however many pieces are left.
    static constexpr size_t kSampleCap = 64;

    // Whether another part of the model shuts a piece (world space) off from the player.
    using BlockedTest = std::function<bool(const Engine::Vec3&)>;

    // One frame: `released` of `threshold` pieces washed off, `playing` while the level is
    // played, `deltaSeconds` since the last call. Returns whether the guide is on.
    bool Update(int32_t released, int32_t threshold, bool playing, float deltaSeconds);
    bool On() const { return _on; }
    // Whether the turn hint's condition of time holds (below kIdleFromShare, kHintSeconds idle):
    // the level layer then looks whether anything in view is left to wash.
    bool HintDue() const { return _hintDue; }
    // The hint itself, as the level layer last set it; cleared by the next release.
    void SetHint(bool shown) { _hint = shown && _hintDue; }
    bool Hint() const { return _hint; }
    // A glowing piece is in view and in reach, by the last Aim: the turn must not carry it off.
    bool GlowInView() const { return _on && _glowInView; }

    // The arrow for the attached `pieces` (world space, the model turning about the world's up
    // axis through the origin) seen from `cameraPosition`; `blocked`, when given, marks pieces
    // in front that are shut off all the same. None while the guide is off.
    EGuideSide Side() const { return _side; }
    void Aim(std::span<const Engine::Vec3> pieces, Engine::Vec3 cameraPosition,
             const BlockedTest& blocked = {});
    // `current` is the side the arrow shows now: pieces about the middle keep it, so the arrow
    // does not swap sides as they cross the middle on their way round. None while a piece is in
    // view and in reach; `inView`, when given, is set to whether one is.
    static EGuideSide SideFor(std::span<const Engine::Vec3> pieces, Engine::Vec3 cameraPosition,
                              const BlockedTest& blocked = {},
                              EGuideSide current = EGuideSide::None, bool* inView = nullptr);
    // Whether any of `pieces` is in view of `cameraPosition` and not shut off (`blocked`): what
    // the turn hint asks of the side in view. Looks at up to kSampleCap of them.
    static bool AnyInView(std::span<const Engine::Vec3> pieces, Engine::Vec3 cameraPosition,
                          const BlockedTest& blocked = {});

private:
    bool _on = false;
    int32_t _lastReleased = -1;
    float _idle = 0;
    EGuideSide _side = EGuideSide::None;
    EGuideSide _asked = EGuideSide::None;  // the other side asked for, and how many aims running
    int32_t _askedAims = 0;
    bool _glowInView = false;
    bool _hintDue = false;
    bool _hint = false;
};
