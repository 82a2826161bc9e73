#pragma once
// A multicast event of bound callbacks: handlers are added and removed by target and method (see
// Callback.h), and raising runs a snapshot of the handlers, so a handler may unsubscribe itself
// while it runs. Copying an event (cloning its owner) gives one without handlers: they are bound
// to the live original.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

#include "framework/event/Callback.h"

namespace Extend::Event {

template <class... Args>
class CallbackEvent {
public:
    using Handler = Callback<Args...>;

    CallbackEvent() = default;
    CallbackEvent(const CallbackEvent&) {}
    CallbackEvent& operator=(const CallbackEvent&) {
        _handlers.clear();
        return *this;
    }

    void Add(const Handler& handler) {
        if (handler) _handlers.push_back(handler);
    }
    // Removes the most recently added equal handler, if any.
    void Remove(const Handler& handler) {
        auto it = std::find(_handlers.rbegin(), _handlers.rend(), handler);
        if (it != _handlers.rend()) _handlers.erase(std::next(it).base());
    }
    bool HasHandlers() const { return !_handlers.empty(); }
    std::size_t Count() const { return _handlers.size(); }
    void Raise(const Args&... args) const {
        const std::vector<Handler> snapshot = _handlers;
        for (const Handler& h : snapshot) h.Invoke(args...);
    }
    void Clear() { _handlers.clear(); }

private:
    std::vector<Handler> _handlers;
};

}  // namespace Extend::Event
