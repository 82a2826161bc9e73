#include "engine/platform/FrameHooks.h"

#include <algorithm>

namespace Engine {

CallbackList::Id CallbackList::Add(std::function<void()> fn) {
    Id id = _next++;
    _entries.push_back({id, std::make_shared<std::function<void()>>(std::move(fn))});
    return id;
}

void CallbackList::Remove(Id id) {
    for (Entry& e : _entries)
        if (e.id == id) e.removed = true;
    if (_running == 0) std::erase_if(_entries, [](const Entry& e) { return e.removed; });
}

void CallbackList::Run() {
    // Index loop with a size fixed at the start: callbacks may add (run next time) or remove
    // entries (skipped from now on) while we iterate; the vector may reallocate meanwhile.
    ++_running;
    const size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
        if (_entries[i].removed) continue;
        std::shared_ptr<std::function<void()>> fn = _entries[i].fn;  // the entry may move
        if (*fn) (*fn)();
    }
    if (--_running == 0) std::erase_if(_entries, [](const Entry& e) { return e.removed; });
}

size_t CallbackList::Size() const {
    return static_cast<size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return !e.removed; }));
}

}  // namespace Engine
