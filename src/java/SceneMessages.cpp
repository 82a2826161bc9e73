/*
 * Queues messages from other threads and hands them out by object and method name on the thread
 * that calls DeliverPending. The mutex guards only the queue; the receiver map has no lock, so
 * registering and finding must stay on the delivering thread. Receivers are raw pointers, to be
 * unregistered before they are destroyed.
 */
#include "java/SceneMessages.h"

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"

namespace Engine::Java {

void MessageMethodTable::Add(std::string method, Handler handler) {
    // Adding a name a second time replaces its handler.
    _handlers[std::move(method)] = std::move(handler);
}

bool MessageMethodTable::ReceiveMessage(std::string_view method, const std::string& arg) {
    auto it = _handlers.find(method);
    if (it == _handlers.end()) return false;
    it->second(arg);
    return true;
}

SceneMessages& SceneMessages::Instance() {
    static SceneMessages instance;
    return instance;
}

void SceneMessages::Send(std::string objectName, std::string methodName, std::string arg) {
    std::lock_guard lock(_queueMutex);
    _queue.push_back({std::move(objectName), std::move(methodName), std::move(arg)});
}

std::size_t SceneMessages::PendingCount() const {
    std::lock_guard lock(_queueMutex);
    return _queue.size();
}

void SceneMessages::DeliverPending() {
    std::deque<SceneMessage> batch;
    {
        std::lock_guard lock(_queueMutex);
        // Takes the whole queue and releases the lock before handlers run; a handler that calls
        // Send would otherwise lock the same mutex twice.
        batch.swap(_queue);
    }
    for (const SceneMessage& m : batch) {
        // Looked up per message: a handler may register or unregister receivers.
        IMessageReceiver* receiver = Find(m.objectName);
        if (!receiver) {
            Log::Error("SendMessage: no scene object named " + m.objectName + " for " +
                       m.methodName);
            continue;
        }
        if (!receiver->ReceiveMessage(m.methodName, m.arg)) {
            Log::Error("SendMessage: " + m.objectName + " has no method " + m.methodName);
        }
    }
}

void SceneMessages::ClearPending() {
    std::lock_guard lock(_queueMutex);
    _queue.clear();
}

void SceneMessages::Register(std::string objectName, IMessageReceiver* receiver) {
    _receivers[std::move(objectName)] = receiver;
}

void SceneMessages::Unregister(std::string_view objectName, IMessageReceiver* receiver) {
    auto it = _receivers.find(objectName);
    // The pointer check lets a replaced receiver unregister late without removing its successor.
    if (it != _receivers.end() && it->second == receiver) _receivers.erase(it);
}

IMessageReceiver* SceneMessages::Find(std::string_view objectName) const {
    auto it = _receivers.find(objectName);
    if (it != _receivers.end()) return it->second;
    Scene* scene = Scene::Active();
    GameObject* object = scene ? scene->Find(objectName) : nullptr;
    if (!object) return nullptr;
    // Returns on the first pass; the loop form also covers an object without such a component.
    for (IMessageReceiver* r : object->GetComponents<IMessageReceiver>()) return r;
    return nullptr;
}

}  // namespace Engine::Java
