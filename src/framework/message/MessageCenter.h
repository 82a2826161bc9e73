#pragma once
// The app's string-keyed message bus. Parts register listeners under a message name; a send runs
// every listener of that name at once, on the sender's thread, in registration order. Senders and
// listeners never see each other.
//
//     MessageCenter::AddListener(MessageID::PLAYER_COIN_CHANGE,
//                                EXTEND_CALLBACK(this, &CoinUI::OnCoinChange));  // (int, int)
//     MessageCenter::SendMessage(MessageID::PLAYER_COIN_CHANGE, balance, change);
//     MessageCenter::SendMessage<uint32_t>(MessageID::UI_LEVEL_CHOOSE_LV, levelId);
//
// Type match: a listener runs only when its argument types are exactly the sent ones; otherwise
// the send logs "事件发送参数与接收方法不匹配=>MsgName:{0},TargetName:{1},MethodName:{2}" and
// goes on. Sent types are the arguments' own types after removing const and references, with
// string literals and `const char*` sent as std::string; give the types explicitly
// (SendMessage<uint32_t>(...)) when a literal or a conversion would pick another type.
//
// The walk runs over the live list: a listener added to the same name during a send runs in that
// send, and removing an entry at or before the current position makes the walk skip the entry
// after it. Every registry operation holds one re-entrant lock while listeners run, so listeners
// may add, remove and send on the same thread. Errors thrown by a listener reach the sender (the
// lock is released on the way out) and the listeners after it do not run.
//
// All traffic is on the main thread; debug builds check it where the lock is taken.

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "framework/event/Callback.h"

namespace Extend::Event::Detail {

// What type a sent argument travels as.
template <class T>
struct MsgArg {
    using type = std::remove_cv_t<T>;
};
template <std::size_t N>
struct MsgArg<char[N]> {
    using type = std::string;
};
template <>
struct MsgArg<const char*> {
    using type = std::string;
};
template <>
struct MsgArg<char*> {
    using type = std::string;
};
template <>
struct MsgArg<std::string_view> {
    using type = std::string;
};
template <class T>
using MsgArg_t = typename MsgArg<std::remove_cvref_t<T>>::type;

// The argument as the type it travels as: itself when it already is, else a converted copy.
template <class A>
decltype(auto) AsMsgArg(const A& value) {
    if constexpr (std::is_same_v<std::remove_cv_t<A>, MsgArg_t<A>>)
        return (value);
    else
        return MsgArg_t<A>(value);
}

}  // namespace Extend::Event::Detail

class MessageCenter {
public:
    MessageCenter() = delete;

    static constexpr std::size_t MaxArguments = 5;

    // Registers `callback` under `msgName` unless an equal listener is already there. A null
    // callback is ignored.
    template <class... Args>
    static void AddListener(std::string_view msgName,
                            const Extend::Event::Callback<Args...>& callback) {
        static_assert(sizeof...(Args) <= MaxArguments, "messages carry at most five arguments");
        if (!callback) return;
        std::lock_guard<std::recursive_mutex> lock(LockObject());
        ListenerList& list = ListFor(msgName);
        for (const ListenerPtr& entry : list)
            if (entry->Equals(callback)) return;
        list.push_back(std::make_shared<const Extend::Event::Callback<Args...>>(callback));
    }

    // Removes the first listener equal to `callback`; the name stays registered.
    template <class... Args>
    static void RemoveListener(std::string_view msgName,
                               const Extend::Event::Callback<Args...>& callback) {
        RemoveEntry(msgName, callback);
    }

    // Runs every listener of `msgName` now; an unregistered name does nothing.
    template <class... Args>
    static void SendMessage(std::string_view msgName, const Args&... args) {
        static_assert(sizeof...(Args) <= MaxArguments, "messages carry at most five arguments");
        std::lock_guard<std::recursive_mutex> lock(LockObject());
        std::shared_ptr<ListenerList> list = FindList(msgName);
        if (!list) return;
        Walk<Extend::Event::Detail::MsgArg_t<Args>...>(msgName, *list,
                                                       Extend::Event::Detail::AsMsgArg(args)...);
    }

    // Deferred send: queues the dispatch for ExecuteCallBack, holding copies of the arguments and
    // the name's live list. Queues nothing when the name has no listeners right now.
    template <class... Args>
    static void Brocast(std::string_view msgName, const Args&... args) {
        static_assert(sizeof...(Args) <= MaxArguments, "messages carry at most five arguments");
        std::lock_guard<std::recursive_mutex> lock(LockObject());
        std::shared_ptr<ListenerList> list = FindList(msgName);
        if (!list || list->empty()) return;
        std::string name(msgName);
        Enqueue(name, [name, list,
                       values = std::make_tuple(Extend::Event::Detail::MsgArg_t<Args>(args)...)] {
            std::apply(
                [&](const auto&... a) {
                    Walk<Extend::Event::Detail::MsgArg_t<Args>...>(name, *list, a...);
                },
                values);
        });
    }

    // Runs and recycles every queued dispatch, oldest first, including ones queued meanwhile.
    static void ExecuteCallBack();

    // Empties the registry and the queue (queued records are dropped).
    static void Clear();

private:
    using ListenerPtr = std::shared_ptr<const Extend::Event::CallbackCore>;
    using ListenerList = std::vector<ListenerPtr>;

    static std::recursive_mutex& LockObject();
    // The name's list, entered (empty) when missing. Caller holds the lock.
    static ListenerList& ListFor(std::string_view msgName);
    // The name's list, or null when the name was never registered. Caller holds the lock.
    static std::shared_ptr<ListenerList> FindList(std::string_view msgName);
    static void RemoveEntry(std::string_view msgName, const Extend::Event::CallbackCore& callback);
    static void Enqueue(const std::string& msgName, std::function<void()> action);
    static void LogMismatch(std::string_view msgName, const Extend::Event::CallbackCore& listener);

    template <class... Ts>
    static void Walk(std::string_view msgName, const ListenerList& list, const Ts&... args) {
        const std::type_info& sent = typeid(void(Ts...));
        // Index and length re-read at every step: listeners may change the list under the walk.
        for (std::size_t i = 0; i < list.size(); ++i) {
            ListenerPtr entry = list[i];  // alive even if it removes itself while running
            if (entry->Signature() && *entry->Signature() == sent)
                static_cast<const Extend::Event::Callback<Ts...>&>(*entry).Invoke(args...);
            else
                LogMismatch(msgName, *entry);
        }
    }
};
