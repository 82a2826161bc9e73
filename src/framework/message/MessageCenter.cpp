#include "framework/message/MessageCenter.h"

#include <deque>
#include <map>

#include "engine/debug/MainThread.h"
#include "engine/log/Log.h"
#include "framework/event/LumoObjectPool.h"
#include "framework/event/MsgAction.h"

namespace {

using Extend::Event::MsgAction;

// Created on first use and kept for the whole process.
struct MessageCenterState {
    // Lists are shared so a send (or a queued dispatch) keeps walking its list even if Clear
    // drops the registry under it.
    std::map<std::string,
             std::shared_ptr<std::vector<std::shared_ptr<const Extend::Event::CallbackCore>>>,
             std::less<>>
        MsgList;
    std::deque<MsgAction*> callbackQueue;
    Extend::Event::LumoObjectPool<MsgAction> MsgActionPool{nullptr,
                                                           [](MsgAction* a) { a->Release(); }};
    std::recursive_mutex lockObject;
};

MessageCenterState& State() {
    static auto* state = new MessageCenterState();  // never destroyed: static objects may send late
    return *state;
}

}  // namespace

std::recursive_mutex& MessageCenter::LockObject() {
    // Every registry operation but Clear takes the lock: the one place to check the thread.
    WASH_MAIN_THREAD_GUARD();
    return State().lockObject;
}

MessageCenter::ListenerList& MessageCenter::ListFor(std::string_view msgName) {
    auto& map = State().MsgList;
    auto it = map.find(msgName);
    if (it == map.end())
        it = map.emplace(std::string(msgName), std::make_shared<ListenerList>()).first;
    return *it->second;
}

std::shared_ptr<MessageCenter::ListenerList> MessageCenter::FindList(std::string_view msgName) {
    auto& map = State().MsgList;
    auto it = map.find(msgName);
    return it == map.end() ? nullptr : it->second;
}

void MessageCenter::RemoveEntry(std::string_view msgName,
                                const Extend::Event::CallbackCore& callback) {
    std::lock_guard<std::recursive_mutex> lock(LockObject());
    std::shared_ptr<ListenerList> list = FindList(msgName);
    if (!list) return;
    for (auto it = list->begin(); it != list->end(); ++it) {
        if ((*it)->Equals(callback)) {
            list->erase(it);
            return;
        }
    }
}

void MessageCenter::Enqueue(const std::string& msgName, std::function<void()> action) {
    MessageCenterState& s = State();
    MsgAction* record = s.MsgActionPool.Get();
    record->Init(msgName, std::move(action));
    s.callbackQueue.push_back(record);
}

void MessageCenter::LogMismatch(std::string_view msgName,
                                const Extend::Event::CallbackCore& listener) {
    Engine::Log::Error("事件发送参数与接收方法不匹配=>MsgName:" + std::string(msgName) +
                       ",TargetName:" + listener.TargetName() +
                       ",MethodName:" + listener.MethodName());
}

void MessageCenter::ExecuteCallBack() {
    std::lock_guard<std::recursive_mutex> lock(LockObject());
    MessageCenterState& s = State();
    while (!s.callbackQueue.empty()) {
        MsgAction* record = s.callbackQueue.front();
        s.callbackQueue.pop_front();
        record->Excute();
        s.MsgActionPool.Release(record);
    }
}

void MessageCenter::Clear() {
    WASH_MAIN_THREAD_GUARD();
    // Taking the lock costs nothing on the main thread and keeps a stray call from another thread
    // from tearing the registry out from under a send.
    std::lock_guard<std::recursive_mutex> lock(LockObject());
    MessageCenterState& s = State();
    s.MsgList.clear();
    s.callbackQueue.clear();
}
