#pragma once
// Multicast events of the UI toolkit (a button's click, a toggle's value change, a scroll view's
// move). Handlers run in the order they were added. A handler is either a plain function, removed
// again by the handle AddListener returned, or a bound method (target object plus member
// function), removed by naming the same target and method, so code can detach what it attached
// without keeping handles.
//
// Copying an event (cloning a widget) gives an event without handlers: handlers are bound to
// the live original (often to its own methods), and a clone that called them would act on the
// original.
//
// Invoke runs over a copy of the handler list: handlers may add or remove handlers (or destroy
// the widget that owns the event) while it runs; such changes apply from the next Invoke.

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace Engine::UI {

using ListenerHandle = uint64_t;

template <class... Args>
class UIEvent {
public:
    using Handler = std::function<void(Args...)>;

    UIEvent() = default;
    UIEvent(const UIEvent&) {}
    UIEvent& operator=(const UIEvent&) {
        _entries.clear();
        return *this;
    }

    ListenerHandle AddListener(Handler handler) {
        Entry e;
        e.handle = ++_nextHandle;
        e.fn = std::make_shared<Handler>(std::move(handler));
        _entries.push_back(std::move(e));
        return _entries.back().handle;
    }

    // Bound method; adding the same target and method twice adds it twice (as plain functions
    // would), removing removes one.
    template <class T>
    ListenerHandle AddListener(T* target, void (T::*method)(Args...)) {
        ListenerHandle h = AddListener([target, method](Args... a) { (target->*method)(a...); });
        _entries.back().target = target;
        _entries.back().method = MethodKey(method);
        return h;
    }

    void RemoveListener(ListenerHandle handle) {
        for (auto it = _entries.begin(); it != _entries.end(); ++it)
            if (it->handle == handle) {
                _entries.erase(it);
                return;
            }
    }
    template <class T>
    void RemoveListener(T* target, void (T::*method)(Args...)) {
        auto key = MethodKey(method);
        for (auto it = _entries.begin(); it != _entries.end(); ++it)
            if (it->target == target && it->method == key) {
                _entries.erase(it);
                return;
            }
    }
    void RemoveAllListeners() { _entries.clear(); }
    size_t ListenerCount() const { return _entries.size(); }

    void Invoke(Args... args) const {
        std::vector<std::shared_ptr<Handler>> snapshot;
        snapshot.reserve(_entries.size());
        for (const Entry& e : _entries) snapshot.push_back(e.fn);
        for (const auto& fn : snapshot) (*fn)(args...);
    }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    template <class M>
    static Key MethodKey(M method) {
        static_assert(sizeof(M) <= sizeof(Key), "member function pointer too large");
        Key key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }
    struct Entry {
        ListenerHandle handle = 0;
        std::shared_ptr<Handler> fn;
        const void* target = nullptr;
        Key method{};
    };
    std::vector<Entry> _entries;
    ListenerHandle _nextHandle = 0;
};

}  // namespace Engine::UI
