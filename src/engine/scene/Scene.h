#pragma once
// The scene: its root objects, the frame step of its components, lookups, cloning and deferred
// destruction. One scene is active at a time (the app has exactly one; tests make their own).
//
// Frame step order, driven by the app host: RunStarts (Start of components that became active
// since the last step), RunUpdate, then whatever the host runs after the components (entity
// world, rendering), RunLateUpdate, and FlushDestroyed at the very end of the frame.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"

namespace Engine {

class Scene {
public:
    explicit Scene(std::string name = "Scene");
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene that new objects and lookups use; null when none is active.
    static Scene* Active();
    static void SetActive(Scene* scene);

    const std::string& Name() const { return _name; }

    // Root objects in order.
    std::vector<GameObject*> Roots() const;
    // Takes ownership of a detached object and makes it a root (last in order).
    GameObject* AddRoot(std::unique_ptr<GameObject> object);

    // Lookups (destroyed objects are never found).
    // "/ModelRoot/Model": a path from a root; "Main": the first active object of that name
    // anywhere; "UIRoot/TopCanvas": a relative path tried from every active object.
    GameObject* Find(std::string_view nameOrPath) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* root : Roots())
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* root : Roots())
            for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
        return out;
    }

    // Deep copy of `original` (in this scene, in another, or a stored template) placed under
    // `parent` (null: a root of this scene). The copy's root name gets the ending "(Clone)".
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr,
                            bool worldPositionStays = false);
    // The same copy, outside any scene, owned by the caller (its root keeps the original name).
    static std::unique_ptr<GameObject> CloneDetached(const GameObject& original);

    // Deferred to FlushDestroyed at the end of the frame; children first.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    // At once (not during a component's own frame step).
    void DestroyImmediate(GameObject* object);

    // Makes `child` (detached) a child of `parent`, wherever `parent` lives; runs lifecycle
    // calls when that is in a scene.
    static void AdoptDetached(GameObject* parent, std::unique_ptr<GameObject> child);

    // Frame step (see the top of this file).
    void RunStarts();
    void RunUpdate();
    void RunLateUpdate();
    void FlushDestroyed();
    // App events, to every active, enabled component.
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    // Every object of the scene in depth-first order (roots in order, then their children).
    template <class F>
    void ForEachObject(F&& f, bool includeInactive = false) const {
        for (GameObject* root : Roots()) VisitTree(root, f, includeInactive);
    }

private:
    friend class GameObject;
    friend class Transform;
    template <class F>
    static void VisitTree(GameObject* go, F& f, bool includeInactive) {
        if (!includeInactive && !go->ActiveInHierarchy()) return;
        f(go);
        for (Transform* child : go->transform()->Children())
            VisitTree(child->gameObject(), f, includeInactive);
    }
    void QueueStart(Component* component);
    // OnDisable and OnDestroy of a tree, children first.
    static void RunTearDown(GameObject* go);
    void QueueDestroy(GameObject* object);
    void QueueDestroy(Component* component);
    std::unique_ptr<GameObject> ReleaseRoot(GameObject* object);
    void InsertRoot(std::unique_ptr<GameObject> object);
    std::vector<Ref<Component>> CollectRunnable() const;

    std::string _name;
    std::vector<std::unique_ptr<GameObject>> _roots;
    std::vector<Ref<Component>> _pendingStart;
    std::vector<Ref<GameObject>> _pendingDestroyObjects;
    std::vector<Ref<Component>> _pendingDestroyComponents;
};

}  // namespace Engine
