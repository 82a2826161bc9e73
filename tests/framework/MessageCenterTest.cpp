/*
 * Pins down how the static message center delivers calls to listeners registered under a name.
 * SendMessage runs the matching listeners before it returns, while Brocast only queues a dispatch
 * that ExecuteCallBack runs later. Recorders append to one shared trace, so comparing it checks
 * both which listeners ran and in what order. Other small listener types change the registrations,
 * throw or queue more work from inside a call, which fixes what a running walk or drain does in
 * those cases.
 */
#include "framework/message/MessageCenter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/debug/MainThread.h"
#include "engine/log/Log.h"
#include "framework/message/MessageID.h"

using Engine::LogCapture;
using Engine::LogLevel;

namespace {

// Records the order of calls across several listeners.
struct Recorder {
    std::string name;
    std::vector<std::string>* trace;
    // The mismatch errors expected below name their target A, B or C, which is the text returned
    // here.
    std::string ToString() const { return name; }

    void OnNone() { trace->push_back(name + "()"); }
    void OnInt(int v) { trace->push_back(name + "(" + std::to_string(v) + ")"); }
    // The u prefix keeps an unsigned call apart from OnInt in the trace: 7 gives (u7) here and (7)
    // there.
    void OnUint(uint32_t v) { trace->push_back(name + "(u" + std::to_string(v) + ")"); }
    void OnText(const std::string& s) { trace->push_back(name + "(" + s + ")"); }
    void OnFive(int a, int b, int c, int d, int e) {
        trace->push_back(name + "(" + std::to_string(a + b + c + d + e) + ")");
    }
};

// One such error is expected for each listener whose parameters differ from the arguments sent.
std::string Mismatch(const std::string& msg, const std::string& target, const std::string& method) {
    return "事件发送参数与接收方法不匹配=>MsgName:" + msg + ",TargetName:" + target +
           ",MethodName:" + method;
}

class MessageCenterTest : public ::testing::Test {
protected:
    // Registrations are static and outlive a test, while the callbacks point at objects of the
    // fixture or the test body. Clearing at both ends keeps one test's listeners out of the next.
    void SetUp() override { MessageCenter::Clear(); }
    void TearDown() override { MessageCenter::Clear(); }

    // Declared before the recorders that hold its address, so it is destroyed after them.
    std::vector<std::string> trace;
    Recorder a{"A", &trace};
    Recorder b{"B", &trace};
    Recorder c{"C", &trace};
};

}  // namespace

// Two callbacks built separately from the same object and method count as equal. The third add is
// therefore dropped, and A keeps its place ahead of B instead of moving to the end.
TEST_F(MessageCenterTest, DuplicateAddKeepsOneEntryInFirstAddOrder) {
    MessageCenter::AddListener("M", EXTEND_CALLBACK(&a, &Recorder::OnNone));
    MessageCenter::AddListener("M", EXTEND_CALLBACK(&b, &Recorder::OnNone));
    MessageCenter::AddListener("M", EXTEND_CALLBACK(&a, &Recorder::OnNone));
    MessageCenter::SendMessage("M");
    EXPECT_EQ(trace, (std::vector<std::string>{"A()", "B()"}));
}

TEST_F(MessageCenterTest, ExactArgumentTypesPickTheListener) {
    MessageCenter::AddListener("M", EXTEND_CALLBACK(&a, &Recorder::OnNone));
    MessageCenter::AddListener("M", EXTEND_CALLBACK(&b, &Recorder::OnInt));
    MessageCenter::AddListener("M", EXTEND_CALLBACK(&c, &Recorder::OnUint));

    LogCapture log;
    // The literal 5 is an int, so only B matches. A and C each log one error, and neither mismatch
    // stops the walk: B sits between them and still runs.
    MessageCenter::SendMessage("M", 5);
    EXPECT_EQ(trace, (std::vector<std::string>{"B(5)"}));
    EXPECT_EQ(log.Count(LogLevel::Error, Mismatch("M", "A", "OnNone")), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, Mismatch("M", "C", "OnUint")), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);

    trace.clear();
    log.Clear();
    MessageCenter::SendMessage("M");
    EXPECT_EQ(trace, (std::vector<std::string>{"A()"}));
    EXPECT_EQ(log.Count(LogLevel::Error, Mismatch("M", "B", "OnInt")), 1);

    trace.clear();
    // The explicit template argument makes 7 a uint32_t. A plain 7 would be an int and would reach
    // B instead of C.
    MessageCenter::SendMessage<uint32_t>("M", 7);
    EXPECT_EQ(trace, (std::vector<std::string>{"C(u7)"}));
}

// A string literal has to reach a listener that takes const std::string& just as an owned string
// does, although types are otherwise matched exactly. OnFive adds up its arguments, so 1 to 5
// arrive as 15.
TEST_F(MessageCenterTest, StringsAndFiveArgumentsArrive) {
    MessageCenter::AddListener("S", EXTEND_CALLBACK(&a, &Recorder::OnText));
    MessageCenter::AddListener("F", EXTEND_CALLBACK(&a, &Recorder::OnFive));
    LogCapture log;
    MessageCenter::SendMessage("S", "literal");
    MessageCenter::SendMessage("S", std::string("owned"));
    MessageCenter::SendMessage("F", 1, 2, 3, 4, 5);
    EXPECT_EQ(trace, (std::vector<std::string>{"A(literal)", "A(owned)", "A(15)"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(MessageCenterTest, UnregisteredOrEmptiedNameDoesNothing) {
    auto cb = EXTEND_CALLBACK(&a, &Recorder::OnInt);
    MessageCenter::AddListener("Emptied", cb);
    MessageCenter::RemoveListener("Emptied", cb);
    MessageCenter::RemoveListener("Emptied", cb);          // not in the list any more
    MessageCenter::RemoveListener("NeverRegistered", cb);  // name unknown

    // Capture starts after the removals, so the empty log speaks for the sends alone: a name
    // without listeners is neither an error nor worth a warning.
    LogCapture log;
    MessageCenter::SendMessage("NeverRegistered", 1);
    MessageCenter::SendMessage("Emptied", 1);
    MessageCenter::SendMessage(MessageID::LEVEL_NOR_WIN);
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(log.Entries().empty());
}

namespace {
// Removes itself from "M" when it runs.
struct SelfRemover {
    std::vector<std::string>* trace;
    void OnNone() {
        trace->push_back("self");
        // A fresh callback is enough to remove the registered one, because equality goes by object
        // and method.
        MessageCenter::RemoveListener("M", EXTEND_CALLBACK(this, &SelfRemover::OnNone));
    }
};
// Adds `late` to "M" when it runs.
struct Adder {
    Recorder* late;
    void OnNone() { MessageCenter::AddListener("M", EXTEND_CALLBACK(late, &Recorder::OnNone)); }
};
}  // namespace

// The walk goes by position. The remover runs at position 0 and takes itself out, which moves A
// from 1 to 0 and B from 2 to 1; the walk goes on at 1 and so meets B, not A. The second send
// starts with the shortened list and reaches both.
TEST_F(MessageCenterTest, SelfRemovalSkipsTheNextListenerOnlyInThatSend) {
    SelfRemover remover{&trace};
    MessageCenter::AddListener("M", EXTEND_CALLBACK(&remover, &SelfRemover::OnNone));
    MessageCenter::AddListener("M", EXTEND_CALLBACK(&a, &Recorder::OnNone));
    MessageCenter::AddListener("M", EXTEND_CALLBACK(&b, &Recorder::OnNone));
    MessageCenter::SendMessage("M");
    EXPECT_EQ(trace, (std::vector<std::string>{"self", "B()"}));
    trace.clear();
    MessageCenter::SendMessage("M");
    EXPECT_EQ(trace, (std::vector<std::string>{"A()", "B()"}));
}

// The end of the list is not fixed when the send starts: C is appended at position 1 while
// position 0 runs, and the same walk still gets to it.
TEST_F(MessageCenterTest, ListenerAddedDuringSendRunsInThatSend) {
    Adder adder{&c};
    MessageCenter::AddListener("M", EXTEND_CALLBACK(&adder, &Adder::OnNone));
    MessageCenter::SendMessage("M");
    EXPECT_EQ(trace, (std::vector<std::string>{"C()"}));
}

namespace {
struct Thrower {
    void OnNone() { throw std::runtime_error("boom"); }
};
}  // namespace

TEST_F(MessageCenterTest, ListenerErrorReachesSenderAndReleasesTheLock) {
    Thrower thrower;
    MessageCenter::AddListener("M", EXTEND_CALLBACK(&thrower, &Thrower::OnNone));
    MessageCenter::AddListener("M", EXTEND_CALLBACK(&a, &Recorder::OnNone));
    // SendMessage does not catch: the exception leaves the walk at the first listener, so A,
    // registered behind it, never runs.
    EXPECT_THROW(MessageCenter::SendMessage("M"), std::runtime_error);
    EXPECT_TRUE(trace.empty());

    // Another thread gets through: the lock was not left held by the throwing send. That thread
    // stands in for the main thread meanwhile (the message center is main-thread only).
    auto other = std::async(std::launch::async, [] {
        // Binding comes before the send because the check for the main thread goes by the thread
        // bound last.
        Engine::MainThread::Bind();
        MessageCenter::SendMessage("Other");
    });
    // The launch policy above matters here: a deferred task would never start during the wait and
    // would not report ready.
    EXPECT_EQ(other.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    // Takes the main-thread role back, since TearDown calls Clear from this thread.
    Engine::MainThread::Bind();
}

// Unlike a direct send, the drain catches what a listener throws, logs it with the message name,
// the exception type and its text, and carries on. Bad is queued ahead of M, so A(3) in the trace
// shows that the failure did not end the drain.
TEST_F(MessageCenterTest, BrocastRunsOnExecuteCallBackWithErrorsLogged) {
    Thrower thrower;
    MessageCenter::AddListener("Bad", EXTEND_CALLBACK(&thrower, &Thrower::OnNone));
    MessageCenter::AddListener("M", EXTEND_CALLBACK(&a, &Recorder::OnInt));
    MessageCenter::Brocast("Bad");
    MessageCenter::Brocast("M", 3);
    MessageCenter::Brocast("NoListeners", 4);
    EXPECT_TRUE(trace.empty());

    // Registered after the Brocast: that name queued nothing, so this listener stays silent.
    MessageCenter::AddListener("NoListeners", EXTEND_CALLBACK(&b, &Recorder::OnInt));

    LogCapture log;
    MessageCenter::ExecuteCallBack();
    EXPECT_EQ(trace, (std::vector<std::string>{"A(3)"}));
    EXPECT_EQ(log.Count(LogLevel::Error, "Msg:Bad,Error:std::runtime_error: boom"), 1);

    trace.clear();
    MessageCenter::ExecuteCallBack();  // the queue was drained
    EXPECT_TRUE(trace.empty());
}

namespace {
// Queues another dispatch while the queue drains.
struct Requeuer {
    // The queue grows while ExecuteCallBack is working on it, so the drain can't rely on a size
    // taken at the start.
    void OnNone() { MessageCenter::Brocast("M", 9); }
};
}  // namespace

// One ExecuteCallBack covers both steps: Start runs the requeuer, which queues M with 9, and the
// drain goes on until nothing is left.
TEST_F(MessageCenterTest, DispatchQueuedWhileDrainingRunsInTheSameDrain) {
    Requeuer requeuer;
    MessageCenter::AddListener("Start", EXTEND_CALLBACK(&requeuer, &Requeuer::OnNone));
    MessageCenter::AddListener("M", EXTEND_CALLBACK(&a, &Recorder::OnInt));
    MessageCenter::Brocast("Start");
    MessageCenter::ExecuteCallBack();
    EXPECT_EQ(trace, (std::vector<std::string>{"A(9)"}));
}

// Clear drops the registration but not the list being walked, so A still runs once in this send.
// The next send looks the name up again and finds nothing.
TEST_F(MessageCenterTest, ClearDuringSendLeavesTheWalkSafe) {
    struct Clearer {
        void OnNone() { MessageCenter::Clear(); }
    } clearer;
    MessageCenter::AddListener("M", EXTEND_CALLBACK(&clearer, &Clearer::OnNone));
    MessageCenter::AddListener("M", EXTEND_CALLBACK(&a, &Recorder::OnNone));
    MessageCenter::SendMessage("M");  // the walk keeps its own list alive
    EXPECT_EQ(trace, (std::vector<std::string>{"A()"}));
    trace.clear();
    MessageCenter::SendMessage("M");
    EXPECT_TRUE(trace.empty());
}
