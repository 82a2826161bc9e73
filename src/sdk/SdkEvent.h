#pragma once
// A multicast event of bound callbacks: handlers are added and removed by target and method, and
// raising runs a snapshot of the handlers, so a handler may unsubscribe itself while it runs.

#include <algorithm>
#include <vector>

#include "framework/event/Callback.h"

template <class... Args>
class SdkEvent {
public:
    using Handler = Extend::Event::Callback<Args...>;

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
