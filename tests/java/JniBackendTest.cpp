// What only the JNI backend has to get right: exceptions caught and cleared, references freed,
// threads attached, and messages from Java threads back into the scene's queue.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/log/Log.h"
#include "java/Java.h"
#include "java/desktop/StandIn.h"
#include "support/JniTestVm.h"

using namespace Engine::Java;
using Engine::LogCapture;
using Engine::LogLevel;

namespace {

class JniBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_JAVA_VM();
        auto backend = JavaTest::MakeJniBackend();
        ASSERT_NE(backend, nullptr);
        ASSERT_TRUE(backend->HasWayBack());
        SetBackend(std::move(backend));
        SceneMessages::Instance().ClearPending();
    }
    void TearDown() override {
        SceneMessages::Instance().ClearPending();
        SetBackend(nullptr);
    }
};

}  // namespace

TEST_F(JniBackendTest, JavaExceptionsAreLoggedClearedAndAnsweredWithDefaults) {
    LogCapture log;
    JavaClass probe("com.test.Probe");
    ASSERT_TRUE(probe.IsValid());
    struct Case {
        std::function<void()> call;
        std::string error;
    };
    const Case cases[] = {
        {[&] { probe.CallStatic("boom", "no water"); },
         "Java call failed: com.test.Probe.boom(Ljava/lang/String;)V: "
         "java.lang.IllegalStateException: no water"},
        {[&] { EXPECT_EQ(probe.CallStatic<int32_t>("divide", int32_t{1}, int32_t{0}), 0); },
         "Java call failed: com.test.Probe.divide(II)I: java.lang.ArithmeticException: / by zero"},
    };
    for (const Case& c : cases) {
        log.Clear();
        c.call();
        EXPECT_EQ(log.Count(LogLevel::Error, c.error), 1) << c.error;
        // Nothing is left pending: the next call works.
        EXPECT_EQ(probe.CallStatic<int32_t>("divide", int32_t{6}, int32_t{3}), 2);
    }
}

TEST_F(JniBackendTest, ObjectsLiveWhileHeldAndAreFreedWithTheLastCopy) {
    JavaClass probe("com.test.Probe");
    {
        std::vector<JavaObject> held;
        for (int i = 0; i < 3; ++i) held.push_back(probe.CallStatic<JavaObject>("make"));
        JavaObject copy = held[0];
        held.erase(held.begin());
        EXPECT_EQ(probe.CallStatic<int32_t>("alive"), 3);
        held.clear();
        EXPECT_EQ(probe.CallStatic<int32_t>("alive"), 1);  // the copy still holds the first
    }
    EXPECT_EQ(probe.CallStatic<int32_t>("alive"), 0);
}

TEST_F(JniBackendTest, ManyCallsLeaveNoLocalReferencesBehind) {
    // Each call makes local references (strings, results); without freeing them a native frame
    // that never returns to Java (the game's main loop) would fill the VM's local table.
    JavaClass probe("com.test.Probe");
    for (int i = 0; i < 20000; ++i) {
        ASSERT_EQ(probe.CallStatic<std::string>("roundTrip", "r"), "r");
        ASSERT_TRUE(probe.CallStatic<bool>("isNull", JavaObject()));
    }
    EXPECT_EQ(probe.CallStatic<int32_t>("alive"), 0);
}

TEST_F(JniBackendTest, AThreadTheVmDoesNotKnowIsAttachedForItsCalls) {
    JavaClass probe("com.test.Probe");
    JavaObject madeThere;
    std::string name;
    std::thread worker([&] {
        name = probe.CallStatic<std::string>("threadName");
        madeThere = probe.CallStatic<JavaObject>("make");
    });
    worker.join();
    EXPECT_EQ(name, "washgame native");
    // An object made on the other thread is usable here and freed here.
    EXPECT_FALSE(madeThere.IsNull());
    EXPECT_EQ(madeThere.ClassName(), "java.lang.Object");
    madeThere = JavaObject();
    EXPECT_EQ(probe.CallStatic<int32_t>("alive"), 0);
}

TEST_F(JniBackendTest, MessagesFromAJavaThreadArriveAtTheNextDelivery) {
    MessageMethodTable receiver;
    std::vector<std::string> got;
    receiver.Add("OnReward", [&](const std::string& arg) { got.push_back(arg); });
    SceneMessages::Instance().Register("RozezaSdk", &receiver);

    JavaClass probe("com.test.Probe");
    probe.CallStatic("sendFromThread", "RozezaSdk", "OnReward", "coins;50");
    // Queued, not delivered: delivery happens on the main thread at frame start.
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(SceneMessages::Instance().PendingCount(), 1u);
    DeliverPendingMessages();
    EXPECT_EQ(got, std::vector<std::string>{"coins;50"});
    SceneMessages::Instance().Unregister("RozezaSdk", &receiver);
}

TEST_F(JniBackendTest, AnObjectOfAnotherBackendCrossesAsNull) {
    LogCapture log;
    auto standIn = std::make_shared<Desktop::StandInObject>("org.washgame.host.DesktopSdk");
    JavaClass probe("com.test.Probe");
    EXPECT_TRUE(probe.CallStatic<bool>("isNull", JavaObject(standIn)));
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "Java object of another backend passed as null: "
                        "org.washgame.host.DesktopSdk"),
              1);
}
