#pragma once
// Queries: which entities a system works on, and how it touches their components.
//
//   auto q = em.CreateEntityQuery({Ecs::ReadOnly<Tag_Dirt>(), Ecs::ReadWrite<Position>()},
//                                 {Ecs::TypeOf<Disabled>()});
//
// `All` components are required (each read-only or read-write: jobs over the query declare that
// access for dependency tracking), `None` components exclude an entity. Entity templates (the
// Prefab tag) are skipped unless `IncludePrefab` is set. A query is a cheap handle to a cached
// description owned by its entity manager; matching archetypes are picked up lazily as new ones
// appear. Chunks are listed archetype by archetype in creation order, which is the world's
// listing order of entities.

#include <cassert>
#include <cstdint>
#include <vector>

#include "ecs/Archetype.h"
#include "ecs/ComponentType.h"
#include "ecs/DynamicBuffer.h"
#include "ecs/Entity.h"

namespace Ecs {

class EntityManager;

struct ComponentAccess {
    ComponentTypeId type = 0;
    bool readOnly = true;
};
template <class T>
ComponentAccess ReadOnly() {
    return {TypeOf<T>(), true};
}
template <class T>
ComponentAccess ReadWrite() {
    return {TypeOf<T>(), false};
}

struct EntityQueryDesc {
    std::vector<ComponentAccess> All;
    std::vector<ComponentTypeId> None;
    bool IncludePrefab = false;
};

namespace Detail {
struct QueryData {
    EntityQueryDesc desc;
    std::vector<Archetype*> matched;
    size_t archetypesSeen = 0;

    bool Writes(ComponentTypeId t) const {
        for (const auto& a : desc.All)
            if (a.type == t) return !a.readOnly;
        return false;
    }
    bool Declares(ComponentTypeId t) const {
        for (const auto& a : desc.All)
            if (a.type == t) return true;
        return false;
    }
};
}  // namespace Detail

// One chunk as a job or a main-thread loop sees it: row r of every array is the same entity.
// Arrays of components the query declares read-only are reached through Read(); Write() asks for
// read-write access (checked in debug builds), so jobs cannot write what they did not declare.
class ChunkView {
public:
    ChunkView(Chunk* chunk, const Detail::QueryData* query)
        : _chunk(chunk), _query(query), _count(chunk->count) {}
    // Rows [first, first + count) of the chunk only: its arrays start at row `first`.
    ChunkView(Chunk* chunk, const Detail::QueryData* query, uint32_t first, uint32_t count)
        : _chunk(chunk), _query(query), _first(first), _count(count) {}

    int Count() const { return int(_count); }
    const Entity* Entities() const { return _chunk->Entities() + _first; }

    template <class T>
    bool Has() const {
        return _chunk->archetype->Has(TypeOf<T>());
    }
    template <class T>
    const T* Read() const {
        static_assert(KindOf<T> == ComponentKind::Value, "Read() is for value components");
        return static_cast<const T*>(Array(TypeOf<T>()));
    }
    template <class T>
    T* Write() const {
        static_assert(KindOf<T> == ComponentKind::Value, "Write() is for value components");
        assert(!_query || _query->Writes(TypeOf<T>()));
        return static_cast<T*>(Array(TypeOf<T>()));
    }
    // Components held by reference and buffers: main thread only.
    template <class T>
    T* GetManaged(int row) const {
        static_assert(KindOf<T> == ComponentKind::Managed);
        const Archetype* a = _chunk->archetype;
        int col = a->Column(TypeOf<T>());
        return col < 0 ? nullptr : *static_cast<T**>(a->Slot(_chunk, col, _first + uint32_t(row)));
    }
    template <class T>
    DynamicBuffer<T> GetBuffer(int row) const {
        static_assert(KindOf<T> == ComponentKind::Buffer);
        const Archetype* a = _chunk->archetype;
        int col = a->Column(TypeOf<T>());
        return col < 0 ? DynamicBuffer<T>()
                       : DynamicBuffer<T>(static_cast<BufferHeader*>(
                             a->Slot(_chunk, col, _first + uint32_t(row))));
    }

private:
    void* Array(ComponentTypeId t) const {
        int col = _chunk->archetype->Column(t);
        assert(col >= 0);
        return col < 0 ? nullptr : _chunk->archetype->Slot(_chunk, col, _first);
    }
    Chunk* _chunk;
    [[maybe_unused]] const Detail::QueryData* _query;  // read by the access check of debug builds
    uint32_t _first = 0;
    uint32_t _count;
};

class EntityQuery {
public:
    EntityQuery() = default;

    // A default query matches nothing: questions answer empty, and operations that would run
    // code over its entities (ForEachChunk, jobs, DestroyEntity) are logged and do nothing.
    bool IsValid() const { return _data != nullptr; }
    const EntityQueryDesc& Desc() const;

    int CalculateEntityCount() const;
    bool IsEmpty() const { return CalculateEntityCount() == 0; }
    // Matching entities in listing order. The overloads that fill a kept vector reuse its
    // storage, so a per-frame caller allocates nothing once the vector has grown.
    std::vector<Entity> ToEntityArray() const;
    void ToEntityArray(std::vector<Entity>& out) const;
    // Chunks holding at least one matching entity, in listing order.
    std::vector<Chunk*> Chunks() const;

    // The one matching entity; false (and Null) when there are none or several.
    bool TryGetSingletonEntity(Entity& out) const;

    // Copies of component T of every match, in listing order (waits for jobs writing T).
    template <class T>
    std::vector<T> ToComponentDataArray() const;
    template <class T>
    void ToComponentDataArray(std::vector<T>& out) const;

    // Main thread: fn(ChunkView) for every chunk, after the jobs touching the query's
    // components have completed. No structural changes inside fn.
    template <class Fn>
    void ForEachChunk(Fn&& fn) const;

    // Queries live as long as their entity manager; Dispose only marks the end of a use.
    void Dispose() {}

    EntityManager* Manager() const { return _manager; }
    Detail::QueryData* Data() const { return _data; }

private:
    friend class EntityManager;
    EntityQuery(EntityManager* m, Detail::QueryData* d) : _manager(m), _data(d) {}
    // f(Chunk*) for every chunk holding a match, in listing order (valid query only).
    template <class F>
    void ForEachMatchedChunk(F&& f) const;
    EntityManager* _manager = nullptr;
    Detail::QueryData* _data = nullptr;
};

}  // namespace Ecs
