/*
 * Owns the root objects and runs their components through the frame. Activity changes queue
 * components for RunStarts; the update passes then work on a sorted snapshot of enabled components
 * and check each one again before calling it. Destroy only queues, and FlushDestroyed later runs
 * the teardown calls and frees the memory. The queues and snapshots hold Refs, so an entry whose
 * target has died in the meantime reads as null and is skipped. Cloning builds a complete tree
 * outside any scene before placing it.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/log/Log.h"

namespace Engine {
namespace {
Scene* g_activeScene = nullptr;  // the app's one scene; tests switch it explicitly

constexpr std::string_view kCloneSuffix = "(Clone)";

// Copies one node, then its children recursively, and records every original and copy in `map`.
// References inside the copied components still point at the originals when this returns;
// CloneDetached corrects them.
std::unique_ptr<GameObject> CopyTree(const GameObject& src, CloneMap& map,
                                     std::vector<Component*>& copies) {
    auto dst = std::make_unique<GameObject>(src.Name());
    map.Add(&src, dst.get());
    dst->SetTag(src.Tag());
    dst->SetLayer(src.Layer());
    if (!src.ActiveSelf()) dst->SetActive(false);
    const Transform* st = src.transform();
    Transform* dt = dst->transform();
    dt->SetLocalPosition(st->LocalPosition());
    dt->SetLocalRotation(st->LocalRotation());
    dt->SetLocalScale(st->LocalScale());
    for (const auto& comp : src.Components()) {
        if (comp->IsAlive() && !src.IsPendingDestroy()) {
            std::unique_ptr<Component> copy = comp->CloneComponent();
            map.Add(comp.get(), copy.get());
            copies.push_back(copy.get());
            dst->AddComponent(std::move(copy));  // detached: no lifecycle yet
        }
    }
    for (Transform* child : st->Children()) {
        if (child->gameObject()->IsPendingDestroy()) continue;
        std::unique_ptr<GameObject> childCopy = CopyTree(*child->gameObject(), map, copies);
        Scene::AdoptDetached(dst.get(), std::move(childCopy));
    }
    return dst;
}

}  // namespace

Scene::Scene(std::string name) : _name(std::move(name)) {}

Scene::~Scene() {
    // Otherwise Active() would keep returning a pointer to a destroyed scene.
    if (g_activeScene == this) g_activeScene = nullptr;
    _roots.clear();
}

Scene* Scene::Active() {
    return g_activeScene;
}
void Scene::SetActive(Scene* scene) {
    g_activeScene = scene;
}

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> out;
    out.reserve(_roots.size());
    for (const auto& r : _roots) out.push_back(r.get());
    return out;
}

GameObject* Scene::AddRoot(std::unique_ptr<GameObject> object) {
    GameObject* raw = object.get();
    if (raw->transform()->Parent()) {
        Log::Error("Scene::AddRoot: '" + raw->Name() + "' still has a parent");
        return raw;
    }
    InsertRoot(std::move(object));
    raw->SetSceneRecursive(this);
    raw->RefreshActivity();
    return raw;
}

// Lifecycle calls come last, so Awake and OnEnable already see the owner, the parent link and the
// scene.
void Scene::AdoptDetached(GameObject* parent, std::unique_ptr<GameObject> child) {
    GameObject* raw = child.get();
    parent->_ownedChildren.push_back(std::move(child));
    parent->transform()->AttachChild(raw->transform());
    raw->SetSceneRecursive(parent->GetScene());
    raw->transform()->MarkDirty();
    raw->RefreshActivity();
}

void Scene::InsertRoot(std::unique_ptr<GameObject> object) {
    _roots.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::ReleaseRoot(GameObject* object) {
    auto it = std::find_if(_roots.begin(), _roots.end(),
                           [&](const auto& r) { return r.get() == object; });
    if (it == _roots.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    _roots.erase(it);
    return owned;
}

GameObject* Scene::Find(std::string_view nameOrPath) const {
    if (nameOrPath.empty()) return nullptr;
    if (nameOrPath.front() == '/') {
        std::string_view rest = nameOrPath.substr(1);
        // "/ModelRoot/Model" splits into root name "ModelRoot" and remaining path "Model". Without
        // a second slash, rootName is the whole rest.
        size_t slash = rest.find('/');
        std::string_view rootName = rest.substr(0, slash);
        for (const auto& root : _roots) {
            if (root->Name() != rootName || root->IsPendingDestroy()) continue;
            GameObject* found = root.get();
            if (slash != std::string_view::npos) {
                Transform* t = root->transform()->Find(rest.substr(slash + 1));
                found = t ? t->gameObject() : nullptr;
            }
            // An inactive or missing target does not end the search: another root may have the
            // same name.
            if (found && found->ActiveInHierarchy()) return found;
        }
        return nullptr;
    }
    size_t slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    GameObject* result = nullptr;
    // ForEachObject cannot be stopped early, so once `result` is set the remaining visits do
    // nothing. Inactive objects are not visited.
    ForEachObject([&](GameObject* go) {
        if (result || go->IsPendingDestroy() || go->Name() != first) return;
        if (slash == std::string_view::npos) {
            result = go;
            return;
        }
        Transform* t = go->transform()->Find(nameOrPath.substr(slash + 1));
        if (t && t->gameObject()->ActiveInHierarchy()) result = t->gameObject();
    });
    return result;
}

std::unique_ptr<GameObject> Scene::CloneDetached(const GameObject& original) {
    CloneMap map;
    std::vector<Component*> copies;
    std::unique_ptr<GameObject> root = CopyTree(original, map, copies);
    // Needs the complete map: a component may refer to an object that is copied later than itself,
    // such as one under a following sibling.
    for (Component* c : copies) c->RemapReferences(map);
    return root;
}

GameObject* Scene::Instantiate(const GameObject& original, Transform* parent,
                               bool worldPositionStays) {
    std::unique_ptr<GameObject> copy = CloneDetached(original);
    copy->SetName(original.Name() + std::string(kCloneSuffix));
    GameObject* raw = copy.get();
    if (parent) {
        // The original's world pose is read before adoption, because adoption may run Awake and
        // OnEnable on the copy. Those calls still see the copied local pose; the world pose is
        // applied afterwards. Without a parent, worldPositionStays has no effect.
        Vec3 worldPos = original.transform()->Position();
        Quat worldRot = original.transform()->Rotation();
        AdoptDetached(parent->gameObject(), std::move(copy));
        if (worldPositionStays) {
            raw->transform()->SetPosition(worldPos);
            raw->transform()->SetRotation(worldRot);
        }
    } else {
        AddRoot(std::move(copy));
    }
    return raw;
}

void Scene::Destroy(GameObject* object) {
    if (!object || object->_pendingDestroy) return;
    Scene* scene = object->GetScene();
    if (!scene) {
        Log::Error("Destroy: '" + object->Name() + "' is not in a scene; its owner frees it");
        return;
    }
    // Set at once, so a second Destroy in the same frame returns early, while OnDisable and
    // OnDestroy wait for FlushDestroyed.
    object->_pendingDestroy = true;
    scene->QueueDestroy(object);
}

void Scene::Destroy(Component* component) {
    if (!component || component->_pendingDestroy) return;
    GameObject* go = component->gameObject();
    Scene* scene = go ? go->GetScene() : nullptr;
    if (!scene) {
        Log::Error("Destroy: component '" + component->ToString() + "' is not in a scene");
        return;
    }
    scene->QueueDestroy(component);
}

void Scene::QueueDestroy(GameObject* object) {
    _pendingDestroyObjects.emplace_back(object);
}
void Scene::QueueDestroy(Component* component) {
    _pendingDestroyComponents.emplace_back(component);
}
void Scene::QueueStart(Component* component) {
    _pendingStart.emplace_back(component);
}

// Children go last to first, each before its parent: for P with children A and B the order is B,
// A, P. OnDestroy runs only for components that had Awake.
void Scene::RunTearDown(GameObject* go) {
    const auto& children = go->transform()->Children();
    for (size_t i = children.size(); i-- > 0;) RunTearDown(children[i]->gameObject());
    for (const auto& c : go->_components) {
        if (c->_enabledCalled) {
            c->_enabledCalled = false;
            c->OnDisable();
        }
        if (c->_awoken) c->OnDestroy();
    }
}

void Scene::DestroyImmediate(GameObject* object) {
    if (!object) return;
    object->_pendingDestroy = true;
    // Runs while the tree is still linked and owned, so the callbacks can still reach parents and
    // siblings.
    RunTearDown(object);
    std::unique_ptr<GameObject> owned;
    if (Transform* parent = object->transform()->Parent()) {
        auto& siblings = parent->gameObject()->_ownedChildren;
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [&](const auto& c) { return c.get() == object; });
        if (it != siblings.end()) {
            // Ownership moves to the local pointer first, which keeps the transform alive for
            // DetachChild below.
            owned = std::move(*it);
            siblings.erase(it);
        }
        parent->DetachChild(object->transform());
    } else {
        owned = ReleaseRoot(object);
    }
    // `owned` frees the tree here; every Ref into it turns null.
}

void Scene::RunStarts() {
    // By index, because a Start may enable further components; those are appended and started in
    // this same pass.
    for (size_t i = 0; i < _pendingStart.size(); ++i) {
        Component* c = _pendingStart[i].Get();
        // Duplicates are stopped by _started. An entry skipped as disabled is dropped with the
        // queue, and RefreshActivity queues it again at its next OnEnable.
        if (!c || c->_started || !c->IsActiveAndEnabled()) continue;
        c->_started = true;
        c->Start();
    }
    _pendingStart.clear();
}

// The stable sort keeps scene order among equals: A, B, C with orders 0, -5, 0 run as B, A, C.
// Components added during a pass are not in its snapshot.
std::vector<Ref<Component>> Scene::CollectRunnable() const {
    std::vector<std::pair<int, Ref<Component>>> ordered;
    ForEachObject([&](GameObject* go) {
        for (const auto& c : go->_components)
            if (c->_enabledCalled && !c->_pendingDestroy)
                ordered.emplace_back(c->ExecutionOrder(), Ref<Component>(c.get()));
    });
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Ref<Component>> out;
    out.reserve(ordered.size());
    for (auto& [order, ref] : ordered) out.push_back(std::move(ref));
    return out;
}

void Scene::RunUpdate() {
    for (const Ref<Component>& ref : CollectRunnable()) {
        Component* c = ref.Get();
        // Checked again because an earlier Update in this pass may have destroyed or disabled this
        // component.
        if (c && c->_started && c->IsActiveAndEnabled()) c->Update();
    }
}

void Scene::RunLateUpdate() {
    for (const Ref<Component>& ref : CollectRunnable()) {
        Component* c = ref.Get();
        // A component enabled during RunUpdate is in this new snapshot, but is held back by
        // _started until the next RunStarts.
        if (c && c->_started && c->IsActiveAndEnabled()) c->LateUpdate();
    }
}

void Scene::FlushDestroyed() {
    // Destroying may queue further destroys (OnDestroy of one object destroying another).
    while (!_pendingDestroyComponents.empty() || !_pendingDestroyObjects.empty()) {
        // The batch is moved out so that callbacks can queue more without disturbing this loop;
        // new entries are handled in the next round.
        auto components = std::move(_pendingDestroyComponents);
        _pendingDestroyComponents.clear();
        for (const Ref<Component>& ref : components) {
            Component* c = ref.Get();
            // Null when the component was queued twice and the first entry has already freed it.
            if (!c) continue;
            GameObject* go = c->gameObject();
            c->_pendingDestroy = true;
            if (c->_enabledCalled) {
                c->_enabledCalled = false;
                c->OnDisable();
            }
            if (c->_awoken) c->OnDestroy();
            std::erase_if(go->_components, [&](const auto& owned) { return owned.get() == c; });
        }
        auto objects = std::move(_pendingDestroyObjects);
        _pendingDestroyObjects.clear();
        // If a parent and its child are both queued, destroying the parent first makes the child's
        // Ref null.
        for (const Ref<GameObject>& ref : objects)
            if (GameObject* go = ref.Get()) DestroyImmediate(go);
    }
}

void Scene::SendApplicationPause(bool paused) {
    // Unlike the update passes, this does not check _started, so a component may get the event
    // before its Start.
    for (const Ref<Component>& ref : CollectRunnable())
        if (Component* c = ref.Get()) c->OnApplicationPause(paused);
}

void Scene::SendApplicationQuit() {
    for (const Ref<Component>& ref : CollectRunnable())
        if (Component* c = ref.Get()) c->OnApplicationQuit();
}

}  // namespace Engine
