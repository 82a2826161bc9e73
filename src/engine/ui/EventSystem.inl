#pragma once
// Template part of EventSystem.h: finding and calling handler components.

#include <functional>

#include "engine/scene/GameObject.h"

namespace Engine::UI {

template <class I>
bool HasHandler(GameObject* go) {
    for (const auto& c : go->Components())
        if (dynamic_cast<I*>(c.get()) && c->IsActiveAndEnabled()) return true;
    return false;
}

template <class I>
GameObject* GetEventHandler(GameObject* go) {
    for (; go; go = go->Parent())
        if (HasHandler<I>(go)) return go;
    return nullptr;
}

// Calls `fn` on every active, enabled component of `go` implementing I; false when none did.
// The component list is copied first: a handler may add components or destroy objects.
template <class I>
bool ExecuteEvent(GameObject* go, const std::function<void(I&)>& fn) {
    if (!go) return false;
    std::vector<Ref<Component>> targets;
    for (const auto& c : go->Components())
        if (dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
    bool any = false;
    for (auto& ref : targets) {
        Component* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        fn(*dynamic_cast<I*>(c));
        any = true;
    }
    return any;
}

// Sends the event to the nearest handler at or above `go`; returns that object (or null).
template <class I>
GameObject* ExecuteHierarchy(GameObject* go, const std::function<void(I&)>& fn) {
    GameObject* target = GetEventHandler<I>(go);
    if (target) ExecuteEvent<I>(target, fn);
    return target;
}

}  // namespace Engine::UI
