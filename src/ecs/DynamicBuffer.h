#pragma once
// A view of one entity's dynamic buffer. It stays valid until that entity changes archetype or
// is destroyed. Elements are trivially copyable; growth reallocates like std::vector.

#include <cassert>
#include <cstring>
#include <span>

#include "ecs/ComponentType.h"

namespace Ecs {

template <class T>
class DynamicBuffer {
public:
    DynamicBuffer() = default;
    explicit DynamicBuffer(BufferHeader* header) : _h(header) {}

    bool IsValid() const { return _h != nullptr; }
    int Length() const { return _h ? int(_h->length) : 0; }
    int Capacity() const { return _h ? int(_h->capacity) : 0; }
    T* Data() { return reinterpret_cast<T*>(_h->data); }
    const T* Data() const { return reinterpret_cast<const T*>(_h->data); }
    T& operator[](int i) {
        assert(i >= 0 && i < Length());
        return Data()[i];
    }
    const T& operator[](int i) const {
        assert(i >= 0 && i < Length());
        return Data()[i];
    }
    std::span<T> AsSpan() { return {_h ? Data() : nullptr, size_t(Length())}; }
    std::span<const T> AsSpan() const { return {_h ? Data() : nullptr, size_t(Length())}; }

    void Clear() { _h->length = 0; }
    void Reserve(int n) {
        if (uint32_t(n) <= _h->capacity) return;
        auto* data = static_cast<std::byte*>(Detail::AllocateBuffer(size_t(n) * sizeof(T)));
        if (_h->length) std::memcpy(data, _h->data, size_t(_h->length) * sizeof(T));
        Detail::FreeBuffer(_h->data);
        _h->data = data;
        _h->capacity = uint32_t(n);
    }
    void ResizeUninitialized(int n) {
        Reserve(n);
        _h->length = uint32_t(n);
    }
    void Add(const T& value) {
        if (_h->length == _h->capacity) Reserve(_h->capacity ? int(_h->capacity) * 2 : 8);
        Data()[_h->length++] = value;
    }
    void AddRange(std::span<const T> values) {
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
    BufferHeader* _h = nullptr;
};

}  // namespace Ecs
