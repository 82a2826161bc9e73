#pragma once
// Base of everything that lives in the scene graph (game objects and components).
//
// Lifetime: objects are owned by the scene graph (a parent owns its children, a game object owns
// its components, the scene owns its roots). Code that keeps a pointer across frames keeps a
// Ref<T> instead: it turns null once the object has been destroyed, so "has it been destroyed
// meanwhile" is a plain null check.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

class Object;

// Shared between an object and every Ref to it; cleared when the object is destroyed.
struct LifeToken {
    Object* object = nullptr;
};

class Object {
public:
    explicit Object(std::string name = {});
    // Copies the name only: a copy is a new object with its own identity and life.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    uint64_t InstanceId() const { return _id; }
    // "Name (TypeName)"; used wherever an object is named in a log line.
    virtual std::string ToString() const;
    // The C++ type's readable name ("GameLogic::Flux::FluxHandler"), without decoration.
    std::string TypeName() const;

    const std::shared_ptr<LifeToken>& Life() const { return _life; }
    // False once destroyed (for a deferred destroy: once the frame's destroy pass ran).
    bool IsAlive() const { return _life->object != nullptr; }

protected:
    // Called by the scene graph when the object is destroyed for good.
    void MarkDead() { _life->object = nullptr; }

private:
    std::string _name;
    uint64_t _id;
    std::shared_ptr<LifeToken> _life;
};

// Readable name of a C++ type ("ns::Type").
std::string DemangledTypeName(const char* mangled);

// A weak reference to a scene-graph object: Get() is null once the object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {  // NOLINT: implicit on purpose, Ref<T> r = obj;
        if (object) {
            _life = static_cast<const Object*>(object)->Life();
            _ptr = object;
        }
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return (_life && _life->object) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() {
        _life.reset();
        _ptr = nullptr;
    }

private:
    std::shared_ptr<LifeToken> _life;
    T* _ptr = nullptr;
};

}  // namespace Engine
