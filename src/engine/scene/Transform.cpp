/*
 * Keeps the tree of scene objects and turns each node's local pose into world values. A matrix
 * read climbs to the nearest clean ancestor and multiplies back down, while rotation and scale are
 * combined along the chain on each call. World setters convert to local values against the parent;
 * local setters store and then mark the subtree dirty. The tree is held twice, as plain pointers
 * here and as owning pointers in the game objects or the scene's root list, so reparenting has to
 * move both.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace Engine {
namespace {
// Shared by all transforms, so two of them never carry the same non-zero version.
uint64_t g_versionCounter = 0;  // main thread only, like the scene graph itself
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    std::vector<Transform*> roots;
    if (_parent) {
        list = &_parent->_children;
    } else if (Scene* scene = _owner->GetScene()) {
        for (GameObject* r : scene->Roots()) roots.push_back(r->transform());
        list = &roots;
    } else {
        // A detached root has no siblings.
        return 0;
    }
    auto it = std::find(list->begin(), list->end(), this);
    return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

// The index counts positions after this object has been taken out: in [A, B, C], moving A to 1
// gives [B, A, C]. Values out of range are clamped to the ends.
void Transform::SetSiblingIndex(int index) {
    if (_parent) {
        auto& list = _parent->_children;
        std::erase(list, this);
        index = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + index, this);
    } else if (Scene* scene = _owner->GetScene()) {
        auto& roots = scene->_roots;
        auto it = std::find_if(roots.begin(), roots.end(),
                               [&](const auto& r) { return r.get() == _owner; });
        if (it == roots.end()) return;
        // The scene's pointer owns the object that holds this transform, so it is taken out before
        // the erase, which would otherwise destroy both.
        std::unique_ptr<GameObject> owned = std::move(*it);
        roots.erase(it);
        index = std::clamp(index, 0, static_cast<int>(roots.size()));
        roots.insert(roots.begin() + index, std::move(owned));
    }
    // Order does not affect the matrix, so nothing is marked dirty; only the version tells caches
    // of the change.
    ++g_versionCounter;
    _version = g_versionCounter;
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "/A//B/" finds the same child as "A/B", and an empty path
        // returns this transform.
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* child : current->_children) {
            if (!child->_owner->IsPendingDestroy() && child->_owner->Name() == part) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

// A transform counts as its own child, which lets SetParent refuse itself as well as its
// descendants. A null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(this)) {
        Log::Error("SetParent: '" + _owner->Name() +
                   "' cannot become a child of its own descendant");
        return;
    }
    // Stays null when the new parent belongs to a tree outside any scene.
    Scene* targetScene = parent ? parent->_owner->GetScene()
                                : (_owner->GetScene() ? _owner->GetScene() : Scene::Active());
    if (!parent && !targetScene) {
        Log::Error("SetParent: no scene to move '" + _owner->Name() + "' to");
        return;
    }
    if (!_parent && !_owner->GetScene()) {
        Log::Error("SetParent: '" + _owner->Name() +
                   "' is a detached root owned by its creator; add it with Scene::AddRoot");
        return;
    }

    // Read before the links change, because these values depend on the old parent chain.
    Vec3 worldPos = Position();
    Quat worldRot = Rotation();
    Vec3 worldScale = LossyScale();

    // Holds the object alive between leaving its old owner and reaching the new one.
    std::unique_ptr<GameObject> owned;
    if (_parent) {
        auto& siblings = _parent->_owner->_ownedChildren;
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [&](const auto& c) { return c.get() == _owner; });
        owned = std::move(*it);
        siblings.erase(it);
        _parent->DetachChild(this);
    } else {
        owned = _owner->GetScene()->ReleaseRoot(_owner);
    }

    if (parent) {
        parent->_owner->_ownedChildren.push_back(std::move(owned));
        parent->AttachChild(this);
    } else {
        targetScene->InsertRoot(std::move(owned));
    }
    _owner->SetSceneRecursive(targetScene);

    if (worldPositionStays) {
        Quat parentRot = _parent ? _parent->Rotation() : Quat::Identity();
        Vec3 parentScale = _parent ? _parent->LossyScale() : Vec3::One();
        _localRotation = parentRot.Inverse() * worldRot;
        _localPosition = _parent ? _parent->InverseTransformPoint(worldPos) : worldPos;
        // World scale 6 under parent scale 2 gives local 3. An axis where the parent is 0 cannot
        // be divided, so it takes the world value.
        _localScale = {parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                       parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                       parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z};
    }
    // Needed even when the local values are kept, since the cached matrices still include the old
    // parent.
    MarkDirty();
    _owner->RefreshActivity();
}

// Links the pointers only; ownership and dirty marking are left to the caller, as in SetParent. A
// negative index or one past the end appends.
void Transform::AttachChild(Transform* child, int index) {
    child->_parent = this;
    if (index < 0 || index > static_cast<int>(_children.size())) {
        _children.push_back(child);
    } else {
        _children.insert(_children.begin() + index, child);
    }
}

void Transform::DetachChild(Transform* child) {
    std::erase(_children, child);
    child->_parent = nullptr;
}

void Transform::SetLocalPosition(Vec3 p) {
    _localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(Quat q) {
    _localRotation = q;
    MarkDirty();
}
void Transform::SetLocalScale(Vec3 s) {
    _localScale = s;
    MarkDirty();
}

Vec3 Transform::Position() const {
    const Mat4& m = LocalToWorldMatrix();
    return {m.At(0, 3), m.At(1, 3), m.At(2, 3)};
}

void Transform::SetPosition(Vec3 p) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

// Walks the chain instead of reading the matrix, where rotation is mixed with scale.
Quat Transform::Rotation() const {
    return _parent ? _parent->Rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(Quat q) {
    SetLocalRotation(_parent ? _parent->Rotation().Inverse() * q : q);
}

Vec3 Transform::LossyScale() const {
    return _parent ? Scale(_parent->LossyScale(), _localScale) : _localScale;
}

const Mat4& Transform::LocalToWorldMatrix() const {
    if (_dirty) {
        Mat4 local = Mat4::TRS(_localPosition, _localRotation, _localScale);
        _localToWorld = _parent ? _parent->LocalToWorldMatrix() * local : local;
        // The parent was brought up to date first, so a clean transform has only clean ancestors.
        _dirty = false;
    }
    return _localToWorld;
}

// A Self delta is turned by the world rotation but not scaled: after a half turn about Y, (1, 0,
// 0) moves one world unit along -X.
void Transform::Translate(Vec3 delta, Space space) {
    SetPosition(Position() + (space == Space::Self ? Rotation() * delta : delta));
}

void Transform::Rotate(Vec3 eulerDegrees, Space space) {
    Quat r = Quat::FromEuler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes, on the left about the
        // world's.
        SetLocalRotation(_localRotation * r);
    } else {
        SetRotation(r * Rotation());
    }
}

void Transform::Rotate(Vec3 axis, float degrees, Space space) {
    Quat r = Quat::AngleAxis(degrees, axis);
    if (space == Space::Self) {
        SetLocalRotation(_localRotation * r);
    } else {
        SetRotation(r * Rotation());
    }
}

uint64_t Transform::Version() const {
    return _version;
}

void Transform::MarkDirty() {
    _dirty = true;
    _version = ++g_versionCounter;
    // Children that are already dirty are visited too, because their versions must still rise.
    for (Transform* child : _children) child->MarkDirty();
}

}  // namespace Engine
