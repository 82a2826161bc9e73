// The main-thread guard at the scheduler's and the message center's entry points.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/message/MessageCenter.h"
#include "framework/scheduler/Scheduler.h"
#include "support/DebugChecks.h"

namespace {

using TestSupport::OnAnotherThread;

// Gives the callbacks a real object and method to bind; the tests never depend on its being run.
struct Target {
    void Run() {}
};

struct Case {
    const char* function;  // as the guard's message names it
    std::function<void()> call;
};

// EXPECT_DEATH runs each call in a child process, so the abort ends only that child and the loop
// goes on. The pattern wants the literal parenthesis and, somewhere after it, the function name,
// so a death at a different guard does not pass.
void ExpectEachDiesOffTheMainThread(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        EXPECT_DEATH(
            OnAnotherThread(c.call),
            std::string("main thread only: called from another thread \\(.*") + c.function);
    }
}

TEST(MainThreadGuardDeathTest, EverySchedulerOperationIsMainThreadOnly) {
    // The expected deaths come from the debug checks, so without them the test is skipped.
    SKIP_WITHOUT_DEBUG_CHECKS();
    Target target;
    const Scheduler::OnScheduler cb = EXTEND_CALLBACK(&target, &Target::Run);
    Scheduler s;
    // The same call appears in the list below, which shows that the thread alone makes the
    // difference.
    s.AddTimer(1, false, cb);  // fine on this thread
    ExpectEachDiesOffTheMainThread({
        {"Scheduler::Instance", [] { Scheduler::Instance(); }},
        {"Scheduler::Update", [&] { s.Update(); }},
        {"Scheduler::AddFrame", [&] { s.AddFrame(1, false, cb); }},
        {"Scheduler::RemoveFrame", [&] { s.RemoveFrame(cb); }},
        {"Scheduler::AddTimer", [&] { s.AddTimer(1, false, cb); }},
        {"Scheduler::IsAddTimer", [&] { s.IsAddTimer(1, false, cb); }},
        {"Scheduler::RemoveTimer", [&] { s.RemoveTimer(cb); }},
        {"Scheduler::AddUpdator", [&] { s.AddUpdator(cb); }},
        {"Scheduler::RemoveUpdator", [&] { s.RemoveUpdator(cb); }},
    });
}

TEST(MainThreadGuardDeathTest, EveryMessageCenterOperationIsMainThreadOnly) {
    SKIP_WITHOUT_DEBUG_CHECKS();
    Target target;
    // The cases capture this by reference, which holds because they are run before the function
    // returns.
    const auto cb = EXTEND_CALLBACK(&target, &Target::Run);
    // Succeeds here, and gives the remove and send cases a registered listener to work on.
    MessageCenter::AddListener("GuardTest", cb);  // fine on this thread
    // Every registry operation takes the lock, where the thread is checked.
    ExpectEachDiesOffTheMainThread({
        {"MessageCenter::LockObject", [&] { MessageCenter::AddListener("GuardTest", cb); }},
        {"MessageCenter::LockObject", [&] { MessageCenter::RemoveListener("GuardTest", cb); }},
        {"MessageCenter::LockObject", [] { MessageCenter::SendMessage("GuardTest"); }},
        {"MessageCenter::LockObject", [] { MessageCenter::Brocast("GuardTest"); }},
        {"MessageCenter::LockObject", [] { MessageCenter::ExecuteCallBack(); }},
        {"MessageCenter::Clear", [] { MessageCenter::Clear(); }},
    });
    // The registry is static and outlives the test, while the callback points at a local target,
    // so the listener must be taken out before returning.
    MessageCenter::RemoveListener("GuardTest", cb);
}

}  // namespace
