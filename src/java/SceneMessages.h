#pragma once
// Messages from the Java side to scene objects: (object name, method name, one string). Java may
// send from any thread; the message is queued and handed over on the main thread at the start of
// the next frame, when the app host calls DeliverPendingMessages(). The receiver registered under
// the object name is asked to run its method of that name with the string.
//
// The receiver for a name is, in this order: one registered under that name (code without a scene
// object, tests), else the first component implementing IMessageReceiver on the active scene's
// object of that name (Scene::Find: the first active object so named).

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace Engine::Java {

class IMessageReceiver {
public:
    virtual ~IMessageReceiver() = default;
    // Runs the method named `method` with `arg`; false when there is no such method.
    virtual bool ReceiveMessage(std::string_view method, const std::string& arg) = 0;
};

// A receiver that answers a fixed table of method names.
class MessageMethodTable : public IMessageReceiver {
public:
    using Handler = std::function<void(const std::string&)>;
    void Add(std::string method, Handler handler);
    bool ReceiveMessage(std::string_view method, const std::string& arg) override;

private:
    std::map<std::string, Handler, std::less<>> _handlers;
};

struct SceneMessage {
    std::string objectName;
    std::string methodName;
    std::string arg;
};

class SceneMessages {
public:
    static SceneMessages& Instance();

    // Any thread.
    void Send(std::string objectName, std::string methodName, std::string arg);
    std::size_t PendingCount() const;

    // Main thread, once at frame start. Delivers the messages queued before this call, in the
    // order they were sent; messages sent while delivering wait for the next frame. A message for
    // a name nobody registered, or for a method the receiver lacks, logs an error and is dropped.
    void DeliverPending();
    // Drops everything queued (tests, shutdown).
    void ClearPending();

    // Main thread. A second receiver under the same name replaces the first.
    void Register(std::string objectName, IMessageReceiver* receiver);
    // Removes the entry only if it still points at `receiver`.
    void Unregister(std::string_view objectName, IMessageReceiver* receiver);
    // The registered receiver, else the scene object's receiving component, else null.
    IMessageReceiver* Find(std::string_view objectName) const;

private:
    mutable std::mutex _queueMutex;
    std::deque<SceneMessage> _queue;
    std::map<std::string, IMessageReceiver*, std::less<>> _receivers;
};

// What the Java side calls to reach a scene object (thread-safe).
inline void SendMessageToScene(std::string objectName, std::string methodName, std::string arg) {
    SceneMessages::Instance().Send(std::move(objectName), std::move(methodName), std::move(arg));
}
// What the app host calls at the start of every frame.
inline void DeliverPendingMessages() {
    SceneMessages::Instance().DeliverPending();
}

}  // namespace Engine::Java
