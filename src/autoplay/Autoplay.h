#pragma once
// A scripted player for headless runs and checks. It only ever touches the screen: every
// gesture goes into the engine's scripted input and from there through the same path as a
// finger (the UI's event system for buttons, the water gun's touch reader for drags). What it
// looks at to decide is read-only: which screens are showing, where their buttons are, and the
// level's state.
//
//   menu, level loaded      wait a moment, tap "StartGame"
//   playing                 long sweeping drags: the gun held out to one side so the model keeps
//                           turning, tilted up and down over the model from its foot to its top
//                           (within the gun's tilt range, read from the gun); the side and the
//                           turning speed change every few seconds, and the finger is lifted
//                           now and then. Once the guide shows the last pieces, the tilt swings
//                           over their rows, and the gun is pushed towards the guide's arrow
//                           while it shows, or over to the pieces on the near side when it
//                           does not; a chase that washes nothing off for a few seconds gives
//                           way to the round of sides for a while
//   result, "Next" visible  tap "Next" (every third result, or as set: "Back", then start from
//                           the menu)
//   shop (optional)         on the menu, before starting: open the skin shop when a skin is to
//                           be had, scroll its card into view, buy the cheapest coin skin the
//                           balance pays for, or (once per run) unlock the first video skin and
//                           wait for the video, then close the shop (the gun takes the skin on)
//   menu, now and then      before starting, a visit of a level list: when the challenge track
//                           has a reached level still locked, open "Challenge", unlock it with
//                           the rewarded video and play it; otherwise (not at the launch),
//                           open "Levels", scroll the list down and up and replay the last
//                           passed level
//   reward window           surprise skin: wait a moment, tap the video button and watch to the
//                           end; lucky box: every other one likewise, the others are given up
//                           with the close button as soon as it appears
//   prize screen            a look, then "Close"
//   interstitial ad         a look, then its close button (the ad stand-in's card)
//   hold (optional)         once a given screen has shown a given number of times, stop and
//                           leave the game as it stands (for screenshots)
//   turn hint (hold)        held at "TurnHint" instead of a screen: in play, the gun held a
//                           little to one side washes the model as it turns slowly, until most
//                           of a round is clean; the finger is lifted and the model coasts on
//                           until the dirt left is round the back, then the gun is brought back
//                           to the middle and let go, and the player waits, spraying nothing,
//                           for the hint to push the gun to a side (AutoplayTurnHint.cpp)
//   settings (optional)     on the first visit of the menu, before starting: open the settings
//                           overlay and flip the music and vibration switches, then close it
//                           ("toggle"), or open it and stop playing, to look at it ("open")
//
// Recorded input (TouchScript) is a text of lines "FRAME down|move|up X Y" (pixels, bottom-left
// origin), replayed at those frame numbers; the recorder writes the same format.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "engine/math/Math.h"

namespace Engine {
class GameObject;
}

namespace App {

struct AutoplayOptions {
    int backEvery = 3;  // every n-th result presses "Back" instead of "Next"; 0: never
    enum class Settings { None, Toggle, Open } settings = Settings::None;
    bool shop = false;  // visit the skin shop from the menu (see above)
    // Stop once this screen has been shown `holdCount` times; empty: never. kTurnHint names the
    // in-game turn hint instead of a screen, and plays towards it.
    std::string holdScreen;
    int holdCount = 1;
    static constexpr const char* kTurnHint = "TurnHint";
    bool HoldsAtTurnHint() const { return holdScreen == kTurnHint; }

    // "SCREEN" or "SCREEN:N" (N >= 1); false when malformed.
    bool ParseHold(const std::string& text);
};

class Autoplay {
public:
    Autoplay() = default;
    explicit Autoplay(AutoplayOptions options);

    // Called once per frame after input was read (a frame-start hook): looks at the game and
    // queues the next gesture when none is under way.
    void Tick(uint64_t frame);

    // True once the player stopped to leave a screen for a look: the hold screen, or the
    // settings overlay opened ("open").
    bool IsHolding() const { return _stopped; }

    int Starts() const { return _starts; }
    int Results() const { return _results; }
    int Drags() const { return _drags; }
    // Drags pushed towards the side the remaining-dirt guide's arrow showed.
    int GuidedDrags() const { return _guidedDrags; }
    int SkinsBought() const { return _skinsBought; }
    int SkinsUnlockedByVideo() const { return _skinsByVideo; }
    int RewardWindows() const { return _rewardWindows; }
    int VideosWatched() const { return _videosWatched; }
    int WindowsGivenUp() const { return _windowsGivenUp; }
    int Prizes() const { return _prizes; }
    int Interstitials() const { return _interstitials; }
    // Passed levels chosen again from the level list, challenge levels unlocked by video.
    int Replays() const { return _replays; }
    int Unlocks() const { return _unlocks; }
    // The gun's drag offset (pixels) as the last queued drag will leave it.
    Engine::Vec2 Pose() const { return _pose; }

private:
    // Screen-pixel centre of a shown screen's widget, e.g. ("MenuUI", "StartGame").
    std::optional<Engine::Vec2> WidgetCenter(const char* screen, const char* path) const;
    void Tap(uint64_t frame, Engine::Vec2 at);
    void Sweep(uint64_t frame);
    // One drag of the sweep, `frames` long: held at `hold` (share of the sideways reach) when
    // given, else the usual round of sides.
    void QueueSweep(uint64_t frame, std::optional<float> hold, int frames);
    // The play towards the turn hint (see above), in place of Sweep.
    void PlayTowardsTurnHint(uint64_t frame);
    // The ad stand-in's full-screen ads: an interstitial is closed after a look, a video is
    // watched. True while one is up.
    bool HandleFullScreenAd(uint64_t frame);
    // The reward windows and the prize screen. True while one is showing.
    bool HandleRewardScreens(uint64_t frame);
    // Counts the showings of the hold screen; true once the player is to stop.
    bool CheckHold();
    // Waits `frames` frames from the first call for `key`; true once they have passed.
    bool Looked(const std::string& key, uint64_t frame, uint64_t frames);
    // The gun's reach in drag offsets (pixels): sideways +-halfX, tilt from lowY to highY.
    struct DragBand {
        float halfX = 0, lowY = 0, highY = 0;
    };
    static DragBand GunBand(float w, float h);
    // The part of the tilt range the sweep swings over, as shares of the band (low, high).
    struct TiltAim {
        float low = 0, high = 1;
    };
    // Over the model, or over the rows of the pieces the guide shows; the whole band when
    // there is no model.
    TiltAim AimTilt();
    // The gun's drag offset (pixels) the sweep aims at after `t` frames of play. `hold` (share
    // of halfX) holds the side there instead of the usual round of sides, eased over from
    // `fromSide` during the first frames of the drag `t0`.
    Engine::Vec2 SweepPose(uint64_t t, const DragBand& band, const TiltAim& aim,
                           std::optional<float> hold, uint64_t t0, float fromSide) const;
    // The side (share of halfX) that puts the jet over the guide's pieces on the near side of
    // the model; none when there are none.
    std::optional<float> ChaseSide() const;
    // The side for a drag while the guide is on without an arrow: the chase of the near-side
    // pieces (ChaseSide), or none (the round of sides) for kRoundSeconds once the chase has gone
    // kChaseSeconds of game time without a piece coming off.
    std::optional<float> ChaseOrRound();
    // The shop visit (AutoplayShop.cpp). VisitShop opens the shop from the menu when a skin is
    // to be had (true when it tapped); ShopTick acts while the shop shows (false when it does
    // not). ShopTarget is the skin worth a visit now (0: none), `video` how it is had.
    bool VisitShop(uint64_t frame);
    bool ShopTick(uint64_t frame);
    uint32_t ShopTarget(bool& video) const;

    enum class ShopStep { None, Act, WaitOwned, Close };
    ShopStep _shopStep = ShopStep::None;
    uint32_t _shopTarget = 0;
    bool _shopVideo = false;
    bool _videoUsed = false;
    uint64_t _shopSince = 0;
    int _skinsBought = 0;
    int _skinsByVideo = 0;

    // `_pose` from the gun's own drag offset, before a drag starts from it.
    void TakeTheGunsPose();
    // Starts the round of sides and the play towards the turn hint afresh for a new level.
    void StartOfLevel();
    // A drag of `frames` frames from `from` to `to` (pixels, bottom-left origin).
    void Drag(uint64_t frame, Engine::Vec2 from, Engine::Vec2 to, int frames);

    // The visit of a level list before a start (AutoplayLevelLists.cpp). True while the visit
    // acts or waits, so the menu is left alone; false once there is nothing (more) to do.
    bool VisitLevelLists(uint64_t frame);
    bool ChallengeLevelToUnlock() const;
    // Centre of a list cell's widget ("PlayAgain", "AdUnlock", "Play") that lies inside the
    // list's view, trying the cells from `first` on (down, or up when `backwards`) and wrapping
    // around; the level's data index goes to `index`.
    std::optional<Engine::Vec2> CellButton(const char* screen, const char* button, int first,
                                           int* index, bool backwards = false) const;

    // Taps on the menu before the first start ("screen", "widget path"); stops after them when
    // the settings are to stay open.
    std::vector<std::pair<const char*, const char*>> _menuTaps;
    bool _stopAfterMenuTaps = false;
    bool _stopped = false;
    AutoplayOptions _options;
    uint64_t _busyUntil = 0;  // frame after the last queued event
    uint64_t _menuSince = 0;
    int _starts = 0;
    int _results = 0;
    int _drags = 0;
    int _guidedDrags = 0;
    // The current level model's extent (world, about the up axis), measured once per model.
    struct Shape {
        float bottom = 0, top = 0, girth = 0;
        float meanAcross = 0;  // mean distance of its vertices from the up axis
    };
    float _sideScale = 1;  // share of the sideways range the round of sides uses
    const Engine::GameObject* _shapeOf = nullptr;
    Shape _shape;
    // The gun's drag offset: read from the gun before each drag, which continues from it (the
    // gun keeps the pose between touches, and is back at zero whenever a level starts), and as
    // the drag will leave it.
    Engine::Vec2 _pose{};
    uint64_t _playFrames = 0;  // frames of sweeping in the current level
    // The chase of the near-side pieces: since when (game time, < 0 while not chasing) it has
    // gone without a piece coming off, the count then, and until when the round of sides is
    // played in its place.
    float _chaseSince = -1;
    int32_t _chaseReleased = -1;
    float _roundUntil = 0;
    int32_t _lastReleased = -1;  // pieces washed off in it when last looked, -1 out of play

    int _rewardWindows = 0;
    int _videosWatched = 0;
    int _windowsGivenUp = 0;
    int _prizes = 0;
    int _interstitials = 0;
    int _luckyBoxes = 0;
    // What the player does with the window now open: watch its video or give up.
    bool _watchThisWindow = false;
    std::string _openWindow;  // the reward window being dealt with; empty when none
    bool _videoTapped = false;
    std::string _lookKey;  // what Looked is timing, and since when
    uint64_t _lookSince = 0;
    int _holdSeen = 0;
    bool _holdShowing = false;
    // The play towards the turn hint: its step, the model's turn so far in it (radians, from
    // the yaw last looked at) and when the step began.
    enum class HintStep { Wash, Coast, Wait, PlayOn };
    HintStep _hintStep = HintStep::Wash;
    float _hintTurned = 0;
    float _hintYaw = 0;
    bool _hintYawKnown = false;
    uint64_t _hintSince = 0;
    // The level-list visit of the current menu stay.
    enum class Visit { None, Levels, Challenge, Done };
    Visit _visit = Visit::None;
    int _visitStep = 0;
    uint64_t _visitSince = 0;  // frame the current step began
    int _visitCell = -1;       // data index of the cell being unlocked
    int _menuVisits = 0;       // stays at the menu so far
    int _replays = 0;
    int _unlocks = 0;
};

namespace TouchScript {
// Parses a recorded script; false (logged, with the line) on a malformed line.
bool Load(const std::filesystem::path& file, std::vector<Engine::ScriptedPointerEvent>& out);
}  // namespace TouchScript

// Writes the first touch of every frame (down, moves, up) to a file in the script format.
class TouchRecorder {
public:
    explicit TouchRecorder(const std::filesystem::path& file);
    bool IsOpen() const { return _out.is_open(); }
    void Tick(uint64_t frame);

private:
    std::ofstream _out;
    std::optional<Engine::Vec2> _last;
};

}  // namespace App
