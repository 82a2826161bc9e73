#pragma once
// A view of one entity's dynamic buffer. It stays valid until that entity changes archetype or
// is destroyed. Elements are trivially copyable; growth reallocates like std::vector.

#include <cstring>
#include <span>

#include "ecs/ComponentType.h"
#include "ecs/Misuse.h"

namespace Ecs {

template <class T>
class DynamicBuffer {
public:
    DynamicBuffer() = default;
    explicit DynamicBuffer(BufferHeader* header) : _h(header) {}

    // An invalid view (default, or handed out for a missing buffer) reads as empty; writes
    // through it are logged and change nothing. An index out of range reads and writes a
    // default element that belongs to no entity.
    bool IsValid() const { return _h != nullptr; }
    int Length() const { return _h ? int(_h->length) : 0; }
    int Capacity() const { return _h ? int(_h->capacity) : 0; }
    T* Data() { return _h ? reinterpret_cast<T*>(_h->data) : nullptr; }
    const T* Data() const { return _h ? reinterpret_cast<const T*>(_h->data) : nullptr; }
    T& operator[](int i) {
        if (!InRange(i)) [[unlikely]]
            return OutOfRange();
        return Data()[i];
    }
    const T& operator[](int i) const {
        if (!InRange(i)) [[unlikely]]
            return OutOfRange();
        return Data()[i];
    }
    std::span<T> AsSpan() { return {Data(), size_t(Length())}; }
    std::span<const T> AsSpan() const { return {Data(), size_t(Length())}; }

    void Clear() {
        if (Writable("Clear")) _h->length = 0;
    }
    void Reserve(int n) {
        if (!Writable("Reserve") || !ValidSize("Reserve", n)) return;
        if (uint32_t(n) <= _h->capacity) return;
        auto* data = static_cast<std::byte*>(Detail::AllocateBuffer(size_t(n) * sizeof(T)));
        if (_h->length) std::memcpy(data, _h->data, size_t(_h->length) * sizeof(T));
        Detail::FreeBuffer(_h->data);
        _h->data = data;
        _h->capacity = uint32_t(n);
    }
    void ResizeUninitialized(int n) {
        if (!Writable("ResizeUninitialized") || !ValidSize("ResizeUninitialized", n)) return;
        Reserve(n);
        _h->length = uint32_t(n);
    }
    void Add(const T& value) {
        if (!Writable("Add")) return;
        if (_h->length == _h->capacity) Reserve(_h->capacity ? int(_h->capacity) * 2 : 8);
        Data()[_h->length++] = value;
    }
    void AddRange(std::span<const T> values) {
        if (!Writable("AddRange")) return;
        int old = Length();
        ResizeUninitialized(old + int(values.size()));
        if (!values.empty()) std::memcpy(Data() + old, values.data(), values.size() * sizeof(T));
    }

    // The same storage seen as elements of another type of the same size (a buffer of
    // three-float elements read as plain points).
    template <class U>
    DynamicBuffer<U> Reinterpret() const {
        static_assert(sizeof(U) == sizeof(T), "reinterpret needs elements of the same size");
        static_assert(std::is_trivially_copyable_v<U>);
        return DynamicBuffer<U>(_h);
    }

private:
    template <class>
    friend class DynamicBuffer;

    bool InRange(int i) const { return uint32_t(i) < uint32_t(Length()); }
    bool Writable(const char* operation) const {
        if (_h) [[likely]]
            return true;
        Detail::LogMisuse(operation, "the dynamic buffer is invalid");
        return false;
    }
    bool ValidSize(const char* operation, int n) const {
        if (n >= 0) [[likely]]
            return true;
        Detail::LogMisuse(operation, "negative dynamic buffer size");
        return false;
    }
    T& OutOfRange() const {
        Detail::LogMisuse("DynamicBuffer[]",
                          _h ? "index out of range" : "the dynamic buffer is invalid");
        return Detail::Discarded<T>();
    }

    BufferHeader* _h = nullptr;
};

}  // namespace Ecs
