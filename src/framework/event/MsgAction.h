#pragma once
// One deferred message dispatch, queued by MessageCenter::Brocast and run by ExecuteCallBack.
// Records are recycled through a LumoObjectPool.

#include <functional>
#include <string>

namespace Extend::Event {

class MsgAction {
public:
    void Init(std::string msg, std::function<void()> action);
    // Runs the dispatch. Anything it throws is caught and logged as "Msg:{0},Error:{1}", so one
    // failing dispatch never stops the drain; without an action it does nothing.
    void Excute();
    // Forgets the message name and the action (called when the record goes back to its pool).
    void Release();

    std::string msg;
    std::function<void()> action;
};

}  // namespace Extend::Event
