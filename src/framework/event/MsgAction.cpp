/*
 * Carries one named, argument-free call from queuing to execution, turning whatever that call
 * throws into an error line bearing the message name.
 */
#include "framework/event/MsgAction.h"

#include <exception>

#include "engine/log/Log.h"
#include "framework/event/Callback.h"

namespace Extend::Event {

void MsgAction::Init(std::string msgName, std::function<void()> dispatch) {
    msg = std::move(msgName);
    action = std::move(dispatch);
}

void MsgAction::Excute() {
    if (!action) return;
    try {
        action();
    } catch (const std::exception& e) {
        // The full text: the error's type, then its message.
        Engine::Log::Error("Msg:" + msg + ",Error:" + Detail::ReadableTypeName(typeid(e)) + ": " +
                           e.what());
    } catch (...) {
        Engine::Log::Error("Msg:" + msg + ",Error:unknown exception");
    }
}

void MsgAction::Release() {
    msg.clear();
    // Dropping the function also destroys what it captured, so an idle record keeps nothing alive.
    action = nullptr;
}

}  // namespace Extend::Event
