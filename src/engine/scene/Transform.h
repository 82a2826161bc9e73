#pragma once
// Position, rotation and scale of a game object relative to its parent, and the ordered list of
// its children. Every game object has exactly one Transform (a member, not a component).
//
// World values are derived from the parent chain and cached; a change marks the transform and
// its descendants dirty, and the next read recomputes. Euler angles follow the convention of
// engine/math/Math.h (degrees; Z, then X, then Y).

#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace Engine {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject* owner) : _owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return _owner; }

    // Hierarchy.
    Transform* Parent() const { return _parent; }
    // Moves this object under `parent` (null: to the scene root of its scene). With
    // worldPositionStays the world pose is kept, otherwise the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return _children.size(); }
    Transform* GetChild(size_t index) const {
        return index < _children.size() ? _children[index] : nullptr;
    }
    const std::vector<Transform*>& Children() const { return _children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Child by relative path ("LeftUp/Skin"), inactive objects included; null when missing.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;
    Transform* Root();

    // Local values.
    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 p);
    Quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quat q);
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 s);
    Vec3 LocalEulerAngles() const { return _localRotation.ToEuler(); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::FromEuler(degrees)); }

    // World values.
    Vec3 Position() const;
    void SetPosition(Vec3 p);
    Quat Rotation() const;
    void SetRotation(Quat q);
    Vec3 EulerAngles() const { return Rotation().ToEuler(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::FromEuler(degrees)); }
    Vec3 LossyScale() const;
    const Mat4& LocalToWorldMatrix() const;
    Mat4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

    // Directions of the local axes in world space; forward is local -Z.
    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }

    Vec3 TransformPoint(Vec3 p) const { return LocalToWorldMatrix().MultiplyPoint(p); }
    Vec3 InverseTransformPoint(Vec3 p) const { return WorldToLocalMatrix().MultiplyPoint(p); }
    Vec3 TransformDirection(Vec3 d) const { return Rotation() * d; }
    Vec3 InverseTransformDirection(Vec3 d) const { return Rotation().Inverse() * d; }

    void Translate(Vec3 delta, Space space = Space::Self);
    void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void Rotate(Vec3 axis, float degrees, Space space = Space::Self);

    // Bumped on every change of this transform or an ancestor; lets caches skip work.
    uint64_t Version() const;

private:
    friend class GameObject;
    friend class Scene;
    void MarkDirty();
    void AttachChild(Transform* child, int index = -1);
    void DetachChild(Transform* child);

    GameObject* _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vec3 _localPosition{};
    Quat _localRotation{};
    Vec3 _localScale{1, 1, 1};
    mutable Mat4 _localToWorld;
    mutable bool _dirty = true;
    uint64_t _version = 0;
};

}  // namespace Engine
