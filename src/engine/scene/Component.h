#pragma once
// Scene components: behaviour attached to a game object.
//
// Lifecycle, driven by the scene for objects that are in a scene and active in the hierarchy:
//   Awake once (when the object first becomes active), OnEnable / OnDisable on every switch of
//   `enabled` or of the object's activity, Start once before the component's first Update,
//   Update and LateUpdate every frame while enabled and active, OnDestroy when destroyed.
//   OnApplicationPause / OnApplicationQuit come from the app host through the scene.
// Objects outside a scene (stored templates) get no lifecycle calls.
//
// Every concrete component derives from ComponentBase<Self>, which gives it copying for clones.
// A component that refers to other objects of its own tree (a button's target graphic, say)
// overrides RemapReferences so a clone points into the clone, not into the original.

#include <memory>
#include <unordered_map>

#include "engine/scene/Object.h"

namespace Engine {

class GameObject;
class Transform;

// Original object -> its copy, for every object and component of a cloned tree.
class CloneMap {
public:
    void Add(const Object* original, Object* copy) { _map[original] = copy; }
    Object* Find(const Object* original) const {
        auto it = _map.find(original);
        return it == _map.end() ? nullptr : it->second;
    }
    // A reference into the cloned tree becomes a reference to the copy; others stay as they are.
    template <class T>
    void Remap(Ref<T>& ref) const {
        if (T* target = ref.Get()) {
            if (Object* copy = Find(target)) ref = Ref<T>(dynamic_cast<T*>(copy));
        }
    }
    template <class T>
    void Remap(T*& ptr) const {
        if (ptr) {
            if (Object* copy = Find(ptr)) ptr = dynamic_cast<T*>(copy);
        }
    }

private:
    std::unordered_map<const Object*, Object*> _map;
};

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    ~Component() override = default;

    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;
    std::string ToString() const override;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy of a scene.
    bool IsActiveAndEnabled() const;

    // Order among components in the frame step: lower first; equal orders keep scene order.
    virtual int ExecutionOrder() const { return 0; }

    virtual std::unique_ptr<Component> CloneComponent() const = 0;
    virtual void RemapReferences(const CloneMap&) {}

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Scene;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable ran and OnDisable has not yet
    bool _pendingDestroy = false;
};

template <class Self, class Base = Component>
class ComponentBase : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> CloneComponent() const override {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
};

}  // namespace Engine
