#pragma once
// A pool of plain objects of one type with optional hooks on get and release. Main thread only.
//
// The pool owns every element it ever created; Get hands out a pointer that stays valid for the
// pool's lifetime, and Release gives it back. Elements are never freed before the pool is.

#include <functional>
#include <memory>
#include <vector>

#include "engine/log/Log.h"

namespace Extend::Event {

template <class T>
class LumoObjectPool {
public:
    using Hook = std::function<void(T*)>;

    explicit LumoObjectPool(Hook actionOnGet = nullptr, Hook actionOnRelease = nullptr)
        : m_ActionOnGet(std::move(actionOnGet)), m_ActionOnRelease(std::move(actionOnRelease)) {}
    LumoObjectPool(const LumoObjectPool&) = delete;
    LumoObjectPool& operator=(const LumoObjectPool&) = delete;

    // A released element (last released first), or a new one when none is waiting.
    T* Get() {
        T* element;
        if (m_Stack.empty()) {
            _created.push_back(std::make_unique<T>());
            element = _created.back().get();
        } else {
            element = m_Stack.back();
            m_Stack.pop_back();
        }
        if (m_ActionOnGet) m_ActionOnGet(element);
        return element;
    }

    // Gives an element back. Releasing the element that was released last, again, is logged and
    // otherwise ignored: pushing it twice would later hand one element to two users.
    void Release(T* element) {
        if (!element) return;
        if (!m_Stack.empty() && m_Stack.back() == element) {
            Engine::Log::Error(
                "Internal error. Trying to destroy object that is already released to pool.");
            return;
        }
        if (m_ActionOnRelease) m_ActionOnRelease(element);
        m_Stack.push_back(element);
    }

    // Elements ever created by this pool.
    int countAll() const { return static_cast<int>(_created.size()); }
    int countActive() const { return countAll() - countInactive(); }
    // Elements waiting on the stack.
    int countInactive() const { return static_cast<int>(m_Stack.size()); }

private:
    std::vector<T*> m_Stack;
    Hook m_ActionOnGet;
    Hook m_ActionOnRelease;
    std::vector<std::unique_ptr<T>> _created;
};

}  // namespace Extend::Event
