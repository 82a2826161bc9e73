/*
 * Fixes the timing and ordering rules of the scheduler, which holds time timers, frame timers and
 * per-frame callbacks. Time timers follow GameClock, frame timers count calls of Update, and
 * per-frame callbacks run after the timers in each step. The tests drive both clocks by hand: they
 * set the game time, call Update and count the calls. Many of the edge cases come from callbacks
 * that add or remove entries while the lists are being walked.
 */
#include "framework/scheduler/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/time/GameClock.h"

namespace {

struct Counter {
    int calls = 0;
    std::vector<std::string>* trace = nullptr;
    std::string name;
    void Tick() {
        ++calls;
        if (trace) trace->push_back(name);
    }
    // Builds a new callback each time; adding and removing work because callbacks of the same
    // object and method are equal. It holds this, so the counter must stay in place while
    // registered.
    Scheduler::OnScheduler Cb() { return EXTEND_CALLBACK(this, &Counter::Tick); }
};

class SchedulerTest : public ::testing::Test {
protected:
    // GameClock is shared by the whole process, so a time set by one test would shift the due
    // times of the next.
    void SetUp() override { Engine::GameClock::Reset(); }
    void TearDown() override { Engine::GameClock::Reset(); }

    // One frame: advance game time, then one scheduler step.
    void Step(float gameTime) {
        // Comes before Update because due times are compared with the clock as it stands in that
        // step.
        Engine::GameClock::SetTime(gameTime);
        s.Update();
    }

    Scheduler s;
};

}  // namespace

TEST_F(SchedulerTest, AddTimerMergesOnlyExactDuplicates) {
    struct Case {
        float secondTime;
        bool secondLoop;
        int expectedTimers;
    };
    // Time, loop flag and callback must all agree for a merge: the first case leaves one timer,
    // while 1.5 or a different flag adds a second.
    const Case cases[] = {{1.0f, false, 1}, {1.5f, false, 2}, {1.0f, true, 2}};
    for (const Case& c : cases) {
        Scheduler local;
        Counter counter;
        Engine::GameClock::SetTime(0);
        local.AddTimer(1.0f, false, counter.Cb());
        EXPECT_TRUE(local.IsAddTimer(1.0f, false, counter.Cb()));
        local.AddTimer(c.secondTime, c.secondLoop, counter.Cb());
        // Every timer is due by then and fires once in the step, looping or not.
        Engine::GameClock::SetTime(5.0f);
        local.Update();
        EXPECT_EQ(counter.calls, c.expectedTimers) << c.secondTime << " " << c.secondLoop;
    }
}

// The removal takes the timer for frame 1 and leaves the one for frame 3, hence silence in the
// first two steps and one call in the third.
TEST_F(SchedulerTest, RemoveFrameRemovesOnlyTheEarlierDuplicate) {
    Counter counter;
    s.AddFrame(1, false, counter.Cb());
    s.AddFrame(3, false, counter.Cb());
    s.RemoveFrame(counter.Cb());  // a fresh callback of the same method: equal
    Step(0);
    Step(0);
    EXPECT_EQ(counter.calls, 0);
    Step(0);
    EXPECT_EQ(counter.calls, 1);
}

TEST_F(SchedulerTest, FrameTimerRunsAtStepPlusFrame) {
    struct Case {
        uint32_t frame;
        uint32_t runsInStep;  // counted from the step during which it was added
    };
    // A frame timer is due at the current step plus its frame. Added after step 1, frame 0 is due
    // at 1 and frame 1 at 2, so both run in step 2, the first one after the add. Frame 5 is due at
    // 6, the fifth.
    const Case cases[] = {{0, 1}, {1, 1}, {2, 2}, {5, 5}};
    for (const Case& c : cases) {
        Scheduler local;
        Counter counter;
        local.Update();  // step 1; add "between steps 1 and 2"
        local.AddFrame(c.frame, false, counter.Cb());
        uint32_t ranAt = 0;
        // The limit of 8 ends the loop for a timer that never runs; ranAt then stays 0 and matches
        // no case.
        for (uint32_t i = 1; i <= 8 && ranAt == 0; ++i) {
            local.Update();
            if (counter.calls) ranAt = i;
        }
        EXPECT_EQ(ranAt, c.runsInStep) << "frame " << c.frame;
        for (int i = 0; i < 3; ++i) local.Update();
        EXPECT_EQ(counter.calls, 1) << "one-shot ran again, frame " << c.frame;
    }
}

TEST_F(SchedulerTest, OneShotTimeTimerRunsOnceAtItsDueTime) {
    Counter counter;
    Engine::GameClock::SetTime(10.0f);
    s.AddTimer(2.5f, false, counter.Cb());
    for (float t : {11.0f, 12.0f, 12.49f}) Step(t);
    EXPECT_EQ(counter.calls, 0);
    // Exactly 10 + 2.5, both without rounding in a float, so this shows that a timer is due at its
    // time and not just after it.
    Step(12.5f);
    EXPECT_EQ(counter.calls, 1);
    Step(13.0f);
    Step(20.0f);
    EXPECT_EQ(counter.calls, 1);
}

// Ten periods of 0.01 fit between steps 0.1 apart, but missed periods are not made up: five steps
// give five calls.
TEST_F(SchedulerTest, RepeatingTimerFiresAtMostOncePerStep) {
    Counter fast;
    Counter zero;
    s.AddTimer(0.01f, true, fast.Cb());
    s.AddFrame(0, true, zero.Cb());
    for (int i = 1; i <= 5; ++i) Step(0.1f * static_cast<float>(i));
    EXPECT_EQ(fast.calls, 5);
    EXPECT_EQ(zero.calls, 5);
}

// The added timers are due at once, yet the pass that is running doesn't reach them. The second
// step keeps the time at 1.0, so they run because a new pass began, not because time moved on.
TEST_F(SchedulerTest, TimerAddedDuringPassWaitsForNextStep) {
    Counter added;
    struct Adder {
        Scheduler* s;
        Counter* added;
        void Frame() { s->AddFrame(0, false, added->Cb()); }
        void Time() { s->AddTimer(0.0f, false, added->Cb()); }
    } adder{&s, &added};
    s.AddFrame(0, false, EXTEND_CALLBACK(&adder, &Adder::Frame));
    s.AddTimer(0.0f, false, EXTEND_CALLBACK(&adder, &Adder::Time));
    Step(1.0f);
    EXPECT_EQ(added.calls, 0);
    Step(1.0f);
    EXPECT_EQ(added.calls, 2);
}

// Per-frame callbacks are the opposite of timers: their walk goes forward and sees entries
// appended behind it.
TEST_F(SchedulerTest, PerFrameCallbackAddedDuringPassRunsInSameStep) {
    Counter added;
    struct Adder {
        Scheduler* s;
        Counter* added;
        bool done = false;
        void Run() {
            if (!done) s->AddUpdator(added->Cb());
            done = true;
        }
    } adder{&s, &added};
    s.AddUpdator(EXTEND_CALLBACK(&adder, &Adder::Run));
    Step(0);
    EXPECT_EQ(added.calls, 1);
}

TEST_F(SchedulerTest, TimersRunNewestFirstAndUpdatorsOldestFirst) {
    std::vector<std::string> trace;
    Counter a{0, &trace, "a"}, b{0, &trace, "b"}, u1{0, &trace, "u1"}, u2{0, &trace, "u2"};
    s.AddFrame(1, false, a.Cb());
    s.AddFrame(1, false, b.Cb());
    s.AddUpdator(u1.Cb());
    s.AddUpdator(u2.Cb());
    Step(0);
    EXPECT_EQ(trace, (std::vector<std::string>{"b", "a", "u1", "u2"}));
}

TEST_F(SchedulerTest, CallbackRemovingEntriesNeverReadsOutsideTheList) {
    // Two due one-shots with the same callback, which removes "its" timer: the walk runs the
    // newer one, whose callback removes the older one (first equal), and then the newer one is
    // removed by identity; position 0 is now outside the list and is skipped.
    struct SelfRemover {
        Scheduler* s;
        int calls = 0;
        void Run() {
            ++calls;
            s->RemoveFrame(EXTEND_CALLBACK(this, &SelfRemover::Run));
        }
    } remover{&s};
    s.AddFrame(1, false, EXTEND_CALLBACK(&remover, &SelfRemover::Run));
    s.AddFrame(1, false, EXTEND_CALLBACK(&remover, &SelfRemover::Run));
    Counter later;
    // Stays in the list while the other two are removed during the walk. It is due in the second
    // step and must still run just once.
    s.AddFrame(2, false, later.Cb());
    Step(0);
    EXPECT_EQ(remover.calls, 1);
    Step(0);
    Step(0);
    EXPECT_EQ(remover.calls, 1);
    EXPECT_EQ(later.calls, 1);
}

TEST_F(SchedulerTest, RemovalsTakeOneEntryAndIgnoreNull) {
    Counter counter;
    s.AddUpdator(counter.Cb());
    // Per-frame callbacks are not merged as timers are: both copies stay, and one removal takes
    // one of them.
    s.AddUpdator(counter.Cb());
    s.RemoveUpdator(counter.Cb());
    s.AddTimer(0.0f, true, counter.Cb());
    s.RemoveTimer(Scheduler::OnScheduler());
    // The temporary is gone after this statement, which does no harm as its callback is only
    // compared, never run.
    s.RemoveTimer(Counter().Cb());  // another object: not equal
    Step(0);
    EXPECT_EQ(counter.calls, 2);  // one per-frame copy plus the timer
    // Timers and per-frame callbacks are separate lists, so the remaining per-frame copy goes on
    // and brings the count to 3.
    s.RemoveTimer(counter.Cb());
    Step(0);
    EXPECT_EQ(counter.calls, 3);
}

TEST(SchedulerInstance, IsOneProcessWideScheduler) {
    EXPECT_EQ(&Scheduler::Instance(), &Scheduler::Instance());
}
