/*
 * Steps three lists of callbacks: timers counted in steps, timers measured in game time, and
 * callbacks run on every step. Adding a timer stores an absolute due value, which its pass
 * compares with the step counter or the clock; a timer that fires is moved on by one interval or
 * erased. The passes walk by index and hold their own reference to, or copy of, the running entry,
 * because callbacks may add to or remove from the list being walked.
 */
#include "framework/scheduler/Scheduler.h"

#include <algorithm>

#include "engine/debug/MainThread.h"
#include "engine/time/GameClock.h"

Scheduler& Scheduler::Instance() {
    WASH_MAIN_THREAD_GUARD();
    static auto* instance = new Scheduler();  // lives until the process ends
    return *instance;
}

void Scheduler::Update() {
    WASH_MAIN_THREAD_GUARD();
    ++_curFrame;
    FramePass();
    // Runs after the frame timers, so a zero-length timer added by one of them can already fire in
    // this step.
    TimePass();
    UpdatePass();
}

namespace {

// Removes the entry object itself (its first occurrence), if a callback has not done so already.
template <class T>
void EraseEntry(std::vector<std::shared_ptr<T>>& list, const T* entry) {
    // Matches by address, not by callback: if a one-shot callback removed its entry and added an
    // equal one, comparing callbacks would erase the new entry.
    auto it = std::find_if(list.begin(), list.end(),
                           [entry](const std::shared_ptr<T>& e) { return e.get() == entry; });
    if (it != list.end()) list.erase(it);
}

}  // namespace

void Scheduler::FramePass() {
    // Newest first over the entries present at the start; callbacks may shrink the list, so each
    // position is checked against the current length before it is read.
    for (std::size_t i = _frameDelegates.size(); i-- > 0;) {
        // If the callback at position 4 leaves only two entries, positions 3 and 2 are passed over
        // and the walk goes on at 1.
        if (i >= _frameDelegates.size()) continue;
        std::shared_ptr<FrameScheduler> entry = _frameDelegates[i];
        if (entry->RealFrame > _curFrame) continue;
        entry->Callback.Invoke();
        // Counting from the old due step keeps the rhythm: an interval of 3 added at step 10 fires
        // at 13, 16 and 19. An interval of 0 stays due and fires on each step. If the callback
        // removed this entry, only the detached object is changed and the timer does not return.
        if (entry->IsLoop)
            entry->RealFrame += entry->Frame;
        else
            EraseEntry(_frameDelegates, entry.get());
    }
}

void Scheduler::TimePass() {
    // Read once, so all timers in this pass are measured against the same time.
    const float now = Engine::GameClock::Time();
    for (std::size_t i = _timeSchedulers.size(); i-- > 0;) {
        if (i >= _timeSchedulers.size()) continue;
        std::shared_ptr<TimeScheduler> entry = _timeSchedulers[i];
        if (entry->RealTime > now) continue;
        entry->Callback.Invoke();
        // With an interval of 0.5 due at 1.0, a pass at 2.2 fires once and sets 1.5, which is
        // still due on the next step.
        if (entry->IsLoop)
            entry->RealTime += entry->Time;
        else
            EraseEntry(_timeSchedulers, entry.get());
    }
}

void Scheduler::UpdatePass() {
    for (std::size_t i = 0; i < _updateScheduler.size(); ++i) {
        // A copy: the callback may append to the list and move its storage.
        OnScheduler callback = _updateScheduler[i];
        callback.Invoke();
    }
}

void Scheduler::AddFrame(uint32_t frame, bool loop, const OnScheduler& callback) {
    WASH_MAIN_THREAD_GUARD();
    auto entry = std::make_shared<FrameScheduler>();
    entry->Frame = frame;
    entry->RealFrame = _curFrame + frame;
    entry->IsLoop = loop;
    entry->Callback = callback;
    _frameDelegates.push_back(std::move(entry));
}

void Scheduler::RemoveFrame(const OnScheduler& callback) {
    WASH_MAIN_THREAD_GUARD();
    auto it = std::find_if(_frameDelegates.begin(), _frameDelegates.end(),
                           [&](const auto& e) { return e->Callback == callback; });
    if (it != _frameDelegates.end()) _frameDelegates.erase(it);
}

void Scheduler::AddTimer(float time, bool loop, const OnScheduler& callback) {
    WASH_MAIN_THREAD_GUARD();
    // An identical pending timer keeps its due time; adding it again does not restart the wait.
    if (IsAddTimer(time, loop, callback)) return;
    auto entry = std::make_shared<TimeScheduler>();
    entry->RealTime = Engine::GameClock::Time() + time;
    entry->Time = time;
    entry->IsLoop = loop;
    entry->Callback = callback;
    _timeSchedulers.push_back(std::move(entry));
}

bool Scheduler::IsAddTimer(float time, bool loop, const OnScheduler& callback) const {
    WASH_MAIN_THREAD_GUARD();
    return std::any_of(_timeSchedulers.begin(), _timeSchedulers.end(), [&](const auto& e) {
        return e->Callback == callback && e->Time == time && e->IsLoop == loop;
    });
}

void Scheduler::RemoveTimer(const OnScheduler& callback) {
    WASH_MAIN_THREAD_GUARD();
    if (!callback) return;
    auto it = std::find_if(_timeSchedulers.begin(), _timeSchedulers.end(),
                           [&](const auto& e) { return e->Callback == callback; });
    if (it != _timeSchedulers.end()) _timeSchedulers.erase(it);
}

void Scheduler::AddUpdator(const OnScheduler& callback) {
    WASH_MAIN_THREAD_GUARD();
    // The per-step pass comes last, so a callback added by a timer first runs in that same step.
    _updateScheduler.push_back(callback);
}

void Scheduler::RemoveUpdator(const OnScheduler& callback) {
    WASH_MAIN_THREAD_GUARD();
    auto it = std::find(_updateScheduler.begin(), _updateScheduler.end(), callback);
    if (it != _updateScheduler.end()) _updateScheduler.erase(it);
}
