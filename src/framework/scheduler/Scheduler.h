#pragma once
// The app's timer service: one-shot and repeating callbacks after a number of scheduler steps or
// an amount of game time, and callbacks run every step. The app entry calls Update() exactly
// once per frame, so every callback runs on the main thread inside that frame step. No lock;
// debug builds check that every operation runs on the main thread.
//
//     Scheduler::Instance().AddTimer(2.5f, false, EXTEND_CALLBACK(this, &GameManager::OpenResult));
//     Scheduler::Instance().AddFrame(3, false, EXTEND_CALLBACK(this, &LevelControl::Complete));
//     Scheduler::Instance().AddUpdator(EXTEND_CALLBACK(this, &AdsController::Tick));
//     Scheduler::Instance().RemoveUpdator(EXTEND_CALLBACK(this, &AdsController::Tick));
//
// What callers rely on:
// - The step counter rises before the frame timers run, so AddFrame(1) or AddFrame(0) during
//   step s (or between s and s+1) runs in step s+1, and AddFrame(k) in step s+k.
// - Timers added during a pass are not run in that pass; per-frame callbacks added during the
//   per-frame pass are (that pass re-reads the length).
// - A repeating timer fires at most once per step: after a long frame it catches up one interval
//   per step. Within one pass timers run newest first; per-frame callbacks oldest first.
// - Removal and duplicate checks compare callbacks by target and method; one call removes one
//   entry.
// - A one-shot time timer that re-adds itself (same callback, interval and loop flag) from its own
//   callback is NOT re-armed: its entry still exists while the callback runs, so AddTimer sees a
//   duplicate, and the entry is removed right after. Use a repeating timer, or AddFrame.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/event/Callback.h"

class Scheduler {
public:
    using OnScheduler = Extend::Event::Callback<>;

    struct FrameScheduler {
        uint32_t Frame = 0;      // interval in steps
        uint32_t RealFrame = 0;  // step at which it is next due
        bool IsLoop = false;
        OnScheduler Callback;
    };

    struct TimeScheduler {
        float RealTime = 0;  // game time at which it is next due
        float Time = 0;      // interval in seconds
        bool IsLoop = false;
        OnScheduler Callback;
    };

    // The app's scheduler, created on first use and never replaced.
    static Scheduler& Instance();

    // A separate scheduler; the app uses Instance(), tests and tools may make their own.
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // One step: raise the step counter, then frame timers, time timers, per-frame callbacks.
    void Update();

    // Adds a frame timer; duplicates are kept.
    void AddFrame(uint32_t frame, bool loop, const OnScheduler& callback);
    // Removes the earliest-registered frame timer with an equal callback.
    void RemoveFrame(const OnScheduler& callback);

    // Adds a game-time timer unless IsAddTimer says an identical one exists.
    void AddTimer(float time, bool loop, const OnScheduler& callback);
    // True when a time timer has an equal callback, exactly this interval and this loop flag.
    bool IsAddTimer(float time, bool loop, const OnScheduler& callback) const;
    // Removes the earliest-registered time timer with an equal callback; null does nothing.
    void RemoveTimer(const OnScheduler& callback);

    // Appends a per-frame callback; duplicates are kept and each copy runs.
    void AddUpdator(const OnScheduler& callback);
    // Removes the earliest-registered equal per-frame callback.
    void RemoveUpdator(const OnScheduler& callback);

    // Scheduler steps so far.
    uint32_t CurrentFrame() const { return _curFrame; }

private:
    void FramePass();
    void TimePass();
    void UpdatePass();

    // Entries are shared so one stays alive while its own callback removes it from the list.
    std::vector<std::shared_ptr<FrameScheduler>> _frameDelegates;
    std::vector<std::shared_ptr<TimeScheduler>> _timeSchedulers;
    std::vector<OnScheduler> _updateScheduler;
    uint32_t _curFrame = 0;
};
