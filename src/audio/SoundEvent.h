#pragma once
// A multicast event of bound callbacks, removed again by target and method. Raising runs a
// snapshot of the handlers, so a handler may unsubscribe itself while it runs. Copying an event
// (cloning its owner) gives one without handlers: they are bound to the live original.

#include <algorithm>
#include <vector>

#include "framework/event/Callback.h"

namespace Audio {

template <class... Args>
class SoundEvent {
public:
    using Handler = Extend::Event::Callback<Args...>;

    SoundEvent() = default;
    SoundEvent(const SoundEvent&) {}
    SoundEvent& operator=(const SoundEvent&) {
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
    void Raise(const Args&... args) const {
        const std::vector<Handler> snapshot = _handlers;
        for (const Handler& h : snapshot) h.Invoke(args...);
    }

private:
    std::vector<Handler> _handlers;
};

}  // namespace Audio
