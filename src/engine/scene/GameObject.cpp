/*
 * Builds the nodes of the scene tree and turns changes in their state into lifecycle calls. A new
 * child is first owned and linked to its parent, then takes the parent's scene, and only then runs
 * RefreshActivity, the one function here that calls Awake, OnEnable and OnDisable. Switching
 * activity and attaching a component end in the same function.
 */
#include "engine/scene/GameObject.h"

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"

namespace Engine {

GameObject::GameObject(std::string name) : Object(std::move(name)), _transform(this) {}

GameObject::~GameObject() {
    // Children and components go with their owner; their Refs turn null through their own
    // destructors. Nothing here touches the parent, which is either gone or being destroyed.
    _ownedChildren.clear();
    _components.clear();
}

// With a parent, the object joins the parent's scene and `scene` is not used; under a stored
// template it gets no lifecycle calls.
GameObject* GameObject::Create(std::string name, Transform* parent, Scene* scene) {
    if (parent) {
        auto owned = std::make_unique<GameObject>(std::move(name));
        GameObject* raw = owned.get();
        GameObject* parentObject = parent->gameObject();
        parentObject->_ownedChildren.push_back(std::move(owned));
        parent->AttachChild(raw->transform());
        raw->SetSceneRecursive(parentObject->GetScene());
        raw->RefreshActivity();
        return raw;
    }
    if (!scene) scene = Scene::Active();
    if (!scene) {
        Log::Error("GameObject::Create: no active scene for '" + name + "'");
        return nullptr;
    }
    return scene->AddRoot(std::make_unique<GameObject>(std::move(name)));
}

std::unique_ptr<GameObject> GameObject::CreateDetached(std::string name) {
    return std::make_unique<GameObject>(std::move(name));
}

GameObject* GameObject::Parent() const {
    return _transform.Parent() ? _transform.Parent()->gameObject() : nullptr;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActivity();
}

void GameObject::SetLayerRecursively(int layer) {
    _layer = layer;
    for (Transform* child : _transform.Children()) child->gameObject()->SetLayerRecursively(layer);
}

// The owner is set first because Awake and OnEnable may run before this returns.
void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    component->_gameObject = this;
    _components.push_back(std::move(component));
    RefreshActivity();
}

void GameObject::SetSceneRecursive(Scene* scene) {
    _scene = scene;
    for (Transform* child : _transform.Children()) child->gameObject()->SetSceneRecursive(scene);
}

// Works from parent to child, since each object reads its parent's finished flag: an object with
// _activeSelf true under an inactive parent ends up inactive.
void GameObject::RefreshActivity() {
    GameObject* parent = Parent();
    _activeInHierarchy = _activeSelf && (!parent || parent->_activeInHierarchy);
    const bool live = _scene && _activeInHierarchy && !_pendingDestroy;
    // By index: a lifecycle call may add components to this object.
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->_pendingDestroy) continue;
        // Awake does not depend on `enabled`. Each flag is set before its call, so a nested
        // refresh does not repeat the call.
        if (live && !c->_awoken) {
            c->_awoken = true;
            c->Awake();
        }
        // Read after Awake, which may have disabled the component or deactivated the object;
        // OnEnable is then skipped.
        const bool wantEnabled = live && c->_enabled && _activeInHierarchy;
        if (wantEnabled && !c->_enabledCalled) {
            c->_enabledCalled = true;
            c->OnEnable();
            if (!c->_started && _scene) _scene->QueueStart(c);
        } else if (!wantEnabled && c->_enabledCalled) {
            c->_enabledCalled = false;
            c->OnDisable();
        }
    }
    // By index again: OnEnable may parent new objects here.
    for (size_t i = 0; i < _transform.Children().size(); ++i)
        _transform.Children()[i]->gameObject()->RefreshActivity();
}

}  // namespace Engine
