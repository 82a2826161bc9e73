#pragma once
// The figures `washgame --stats` prints: frame times, CPU time per frame outside drawing, one
// line per level played, and the saved progress at start and at exit. All main thread; each
// Tick or FrameStart costs a clock read and, at a level's start or end, one printed line.

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "levels/LevelEnums.h"

namespace App {

// Frame times (frame start to frame start), and from frame start to the end of the entity systems
// (all the work of a frame but drawing; the late update after it is small): the main thread's CPU
// time and the wall time, which also covers waiting for the systems' parallel jobs.
class FrameStats {
public:
    // Frames before `from` (counted from 1) are left out: a later stretch of a run, such as the
    // result screen after a win, can be timed on its own.
    explicit FrameStats(int from = 0) : _from(from) {}

    void FrameStart();
    void UpdateDone();
    void Print() const;

private:
    int _from = 0;
    int _frame = 0;
    bool _counting = true;
    std::optional<std::chrono::steady_clock::time_point> _last;
    std::chrono::steady_clock::time_point _wallStart;
    double _cpuStart = 0;
    std::vector<double> _frameMs, _updateMs, _updateWallMs;
};

// One line per level played: when it started, its id, the memory at that moment, and how many
// frames it took to complete, of them how many above 95 % of the threshold and with the
// remaining-dirt guide on; then the same in game seconds. Frames are not a clock in real-time
// play: a level's last stretch, with little dirt left to draw, runs at a higher frame rate than
// its start, so a share of frames overstates the share of time.
//
// A level that goes kStallSeconds of play without a piece coming off gets a line every
// kStallSeconds after that, with what a stuck run needs to be told apart: the count, the guide,
// the gun (has the touch control, does the jet hit, rays cast), the model's turn and the screens
// over the play (a question or an ad that takes the touches). A run that goes kOutOfPlaySeconds
// without a level in play gets a line every kOutOfPlaySeconds with the screens and ads shown.
class LevelStats {
public:
    static constexpr double kStallSeconds = 20.0;
    static constexpr double kOutOfPlaySeconds = 60.0;

    void Tick();

private:
    void ReportStall(int32_t released, int32_t threshold) const;
    void ReportOutOfPlay() const;

    double _outOfPlay = 0;  // game seconds since a level was last in play
    double _nextOutOfPlayReport = kOutOfPlaySeconds;

    int32_t _lastReleased = -1;
    double _sinceRelease = 0;
    double _nextStallReport = kStallSeconds;
    uint64_t _shotsAtRelease = 0;

    ELevelState _last = ELevelState::None;
    uint64_t _startFrame = 0;
    uint64_t _above95 = 0;
    uint64_t _guided = 0;
    double _seconds = 0;
    double _above95Seconds = 0;
    int _levels = 0;
    bool _shownProgress = false;
};

// The saved progress as the game holds it: coins, the normal track's current level and passes, the
// three switches; `when` names the moment ("at start", "at exit").
void PrintProgress(const char* when);

}  // namespace App
