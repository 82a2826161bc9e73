/*
 * Sends messages from a worker thread and from the test's own thread, then calls
 * DeliverPendingMessages by hand in place of the frame loop and checks who received what. Targets
 * are found by name, either as a method table registered with the SceneMessages singleton or as a
 * component on an object of the active scene. The singleton and the active-scene pointer outlive a
 * single test, so whatever a test puts there has to be taken out again.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "java/SceneMessages.h"

using namespace Engine::Java;
using Engine::LogCapture;
using Engine::LogLevel;

namespace {
struct MessagesFixture : ::testing::Test {
    void SetUp() override { SceneMessages::Instance().ClearPending(); }
    void TearDown() override {
        // The singleton holds a pointer to this fixture's table, so it must be removed before the
        // fixture is destroyed.
        SceneMessages::Instance().ClearPending();
        SceneMessages::Instance().Unregister("Target", &receiver);
    }
    MessageMethodTable receiver;
    std::vector<std::string> got;
};
}  // namespace

TEST_F(MessagesFixture, QueuedFromAnyThreadDeliveredInOrderAtFrameStart) {
    receiver.Add("A", [&](const std::string& s) { got.push_back("A:" + s); });
    receiver.Add("B", [&](const std::string& s) { got.push_back("B:" + s); });
    SceneMessages::Instance().Register("Target", &receiver);

    std::thread javaThread([] {
        for (int i = 0; i < 3; ++i)
            SendMessageToScene("Target", i % 2 ? "B" : "A", std::to_string(i));
    });
    // Joining first makes the count below exact and keeps the later access to `got`, which has no
    // lock, on one thread.
    javaThread.join();
    EXPECT_TRUE(got.empty());  // nothing runs until the frame loop drains the queue
    EXPECT_EQ(SceneMessages::Instance().PendingCount(), 3u);

    DeliverPendingMessages();
    EXPECT_EQ(got, (std::vector<std::string>{"A:0", "B:1", "A:2"}));
    EXPECT_EQ(SceneMessages::Instance().PendingCount(), 0u);
}

TEST_F(MessagesFixture, MessageSentWhileDeliveringWaitsForNextFrame) {
    receiver.Add("Ping", [&](const std::string& s) {
        got.push_back(s);
        // Only "1" sends again, so the chain ends: the first delivery hands over "1" and queues
        // "2", the second hands over "2".
        if (s == "1") SendMessageToScene("Target", "Ping", "2");
    });
    SceneMessages::Instance().Register("Target", &receiver);
    SendMessageToScene("Target", "Ping", "1");
    DeliverPendingMessages();
    EXPECT_EQ(got, (std::vector<std::string>{"1"}));
    DeliverPendingMessages();
    EXPECT_EQ(got, (std::vector<std::string>{"1", "2"}));
}

TEST_F(MessagesFixture, UnknownObjectOrMethodLogsAndIsDropped) {
    LogCapture log;
    SceneMessages::Instance().Register("Target", &receiver);
    SendMessageToScene("Nobody", "Hello", "x");
    SendMessageToScene("Target", "Hello", "x");
    DeliverPendingMessages();
    EXPECT_EQ(log.Count(LogLevel::Error, "SendMessage: no scene object named Nobody for Hello"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "SendMessage: Target has no method Hello"), 1);

    // Unregistering another receiver under the same name leaves this one in place.
    MessageMethodTable other;
    // Unregister compares the receiver as well as the name, so a late call for a replaced receiver
    // cannot remove its successor.
    SceneMessages::Instance().Unregister("Target", &other);
    EXPECT_EQ(SceneMessages::Instance().Find("Target"), &receiver);
}

namespace {
class ReceivingComponent : public Engine::ComponentBase<ReceivingComponent>,
                           public IMessageReceiver {
public:
    bool ReceiveMessage(std::string_view method, const std::string& arg) override {
        if (method != "Hello") return false;
        got.push_back(arg);
        return true;
    }
    std::vector<std::string> got;
};
}  // namespace

TEST_F(MessagesFixture, SceneObjectByNameReceivesThroughItsComponent) {
    Engine::Scene scene;
    Engine::Scene::SetActive(&scene);
    Engine::GameObject* main = Engine::GameObject::Create("Main");
    // Parented under Main, so the lookup has to reach below the scene's roots.
    Engine::GameObject* child = Engine::GameObject::Create("Listener", main->transform());
    auto* component = child->AddComponent<ReceivingComponent>();

    SendMessageToScene("Listener", "Hello", "one");
    DeliverPendingMessages();
    EXPECT_EQ(component->got, (std::vector<std::string>{"one"}));

    // An inactive object is not found, like any scene lookup.
    LogCapture log;
    child->SetActive(false);
    SendMessageToScene("Listener", "Hello", "two");
    DeliverPendingMessages();
    EXPECT_EQ(component->got.size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error, "SendMessage: no scene object named Listener for Hello"),
              1);
    // `scene` is a local, so the global pointer is cleared before it goes out of scope.
    Engine::Scene::SetActive(nullptr);
}
