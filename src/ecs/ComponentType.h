#pragma once
// Component kinds and the process-wide table of component types.
//
// A component is a plain struct. Its kind follows from its declaration:
//   struct Speed { float Value; };                    value: stored inline in chunk arrays
//   struct Tag_Selected {};                           tag: empty, no storage, only marks
//   struct Config : Ecs::ManagedComponent { ... };    held by reference: each entity owns its
//                                                     own heap object; copies clone it
//   struct Point : Ecs::BufferElement { float x; };   per-entity dynamic buffer of Points
// Value components and buffer elements must be trivially copyable, so chunks move them with
// memcpy and jobs can stream them.
//
// Type ids are dense small numbers handed out on first use. Registration is append-only and
// lock-free to read, so jobs may look types up while the main thread registers new ones.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <typeinfo>

namespace Ecs {

// Base of components held by reference.
struct ManagedComponent {};
// Base of dynamic buffer elements.
struct BufferElement {};
// A value component that stays with an entity template: instantiating the template leaves it out
// of the copies. For what every copy shares (the look of a thousand identical pieces), which then
// costs one slot on the template instead of one per copy.
//   struct Look : Ecs::TemplateComponent { int mesh; };
struct TemplateComponent {};

enum class ComponentKind : uint8_t { Value, Tag, Managed, Buffer };

using ComponentTypeId = uint16_t;
inline constexpr ComponentTypeId kMaxComponentTypes = 1024;

// A per-entity dynamic buffer's storage as it sits in a chunk slot.
struct BufferHeader {
    std::byte* data = nullptr;
    uint32_t length = 0;
    uint32_t capacity = 0;
};

// How a component's chunk slot is built, copied, moved and torn down. Slots of value
// components are raw bytes; managed slots hold an owning pointer; buffer slots a BufferHeader.
struct ComponentInfo {
    const std::type_info* type = nullptr;
    const char* name = "";
    ComponentKind kind = ComponentKind::Value;
    uint32_t size = 0;                                   // bytes of one chunk slot (0 for tags)
    uint32_t alignment = 1;                              // of one chunk slot
    uint32_t elementSize = 0;                            // buffers: bytes of one element
    void (*construct)(void* slot) = nullptr;             // default value
    void (*copy)(void* dst, const void* src) = nullptr;  // dst uninitialised
    void (*destroy)(void* slot) = nullptr;               // null: trivial
    bool templateOnly = false;                           // a TemplateComponent
};

namespace Detail {
ComponentTypeId RegisterType(const ComponentInfo& info);
const ComponentInfo& InfoOf(ComponentTypeId id);

void* AllocateBuffer(size_t bytes);
void FreeBuffer(void* p);

template <class T>
ComponentInfo MakeInfo() {
    ComponentInfo info;
    info.type = &typeid(T);
    info.name = typeid(T).name();
    info.templateOnly = std::is_base_of_v<TemplateComponent, T>;
    if constexpr (std::is_base_of_v<BufferElement, T>) {
        static_assert(std::is_trivially_copyable_v<T>,
                      "buffer elements must be trivially copyable");
        info.kind = ComponentKind::Buffer;
        info.size = sizeof(BufferHeader);
        info.alignment = alignof(BufferHeader);
        info.elementSize = sizeof(T);
        info.construct = [](void* slot) { new (slot) BufferHeader{}; };
        info.copy = [](void* dst, const void* src) {
            const auto* s = static_cast<const BufferHeader*>(src);
            auto* d = new (dst) BufferHeader{};
            if (s->length) {
                d->data = static_cast<std::byte*>(AllocateBuffer(size_t(s->length) * sizeof(T)));
                std::memcpy(d->data, s->data, size_t(s->length) * sizeof(T));
                d->length = d->capacity = s->length;
            }
        };
        info.destroy = [](void* slot) { FreeBuffer(static_cast<BufferHeader*>(slot)->data); };
    } else if constexpr (std::is_base_of_v<ManagedComponent, T>) {
        info.kind = ComponentKind::Managed;
        info.size = sizeof(T*);
        info.alignment = alignof(T*);
        info.construct = [](void* slot) { new (slot) T*(new T()); };
        info.copy = [](void* dst, const void* src) {
            const T* s = *static_cast<T* const*>(src);
            new (dst) T*(s ? new T(*s) : nullptr);
        };
        info.destroy = [](void* slot) { delete *static_cast<T**>(slot); };
    } else if constexpr (std::is_empty_v<T>) {
        info.kind = ComponentKind::Tag;
    } else {
        static_assert(std::is_trivially_copyable_v<T>,
                      "value components must be trivially copyable (derive from "
                      "Ecs::ManagedComponent for a component held by reference)");
        info.kind = ComponentKind::Value;
        info.size = sizeof(T);
        info.alignment = alignof(T);
        info.construct = [](void* slot) { new (slot) T(); };
        info.copy = [](void* dst, const void* src) { std::memcpy(dst, src, sizeof(T)); };
    }
    return info;
}
}  // namespace Detail

// The id of component type T (registered on first use; thread-safe).
template <class T>
ComponentTypeId TypeOf() {
    static const ComponentTypeId id = Detail::RegisterType(Detail::MakeInfo<std::remove_cv_t<T>>());
    return id;
}

inline const ComponentInfo& InfoOf(ComponentTypeId id) {
    return Detail::InfoOf(id);
}

template <class T>
inline constexpr ComponentKind KindOf =
    std::is_base_of_v<BufferElement, T>      ? ComponentKind::Buffer
    : std::is_base_of_v<ManagedComponent, T> ? ComponentKind::Managed
    : std::is_empty_v<T>                     ? ComponentKind::Tag
                                             : ComponentKind::Value;

// Marks an entity template: skipped by every query unless the query asks for templates, and
// left out when the template is instantiated.
struct Prefab {};

}  // namespace Ecs
