#pragma once
// The entity manager: creates and destroys entities, moves them between archetypes as components
// are added and removed, gives access to their components, and tracks which jobs are working on
// which component types.
//
// Sync points. Any structural change (create, destroy, add or remove a component, instantiate)
// first completes every pending job. Reading a component on the main thread completes the jobs
// writing that type; writing one completes the jobs reading or writing it. Jobs themselves never
// make structural changes; they record them in a command buffer.
//
// Misuse (a dead entity, a missing component) is logged under the tag "Ecs" and answered with a
// safe value. Main thread only, except the job bodies. Debug builds check that structural changes
// come from the main thread outside iterations and job bodies (ecs/StructuralGuard.h).

#include <map>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "ecs/Archetype.h"
#include "ecs/ComponentType.h"
#include "ecs/DynamicBuffer.h"
#include "ecs/Entity.h"
#include "ecs/EntityQuery.h"
#include "ecs/Job.h"
#include "ecs/Misuse.h"
#include "ecs/StructuralGuard.h"

namespace Ecs {

namespace Detail {
class IterationScope;
}

struct EntityArchetype {
    Archetype* archetype = nullptr;
    bool IsValid() const { return archetype != nullptr; }
};

class EntityManager {
public:
    EntityManager();
    ~EntityManager();
    EntityManager(const EntityManager&) = delete;
    EntityManager& operator=(const EntityManager&) = delete;

    // ---- archetypes and entities
    EntityArchetype CreateArchetype(std::span<const ComponentTypeId> types);
    EntityArchetype CreateArchetype(std::initializer_list<ComponentTypeId> types) {
        return CreateArchetype(std::span<const ComponentTypeId>(types.begin(), types.size()));
    }
    Entity CreateEntity();
    Entity CreateEntity(EntityArchetype archetype);
    void CreateEntities(EntityArchetype archetype, int count, std::vector<Entity>* out = nullptr);
    void DestroyEntity(Entity entity);
    void DestroyEntity(std::span<const Entity> entities);
    void DestroyEntity(const EntityQuery& query);
    bool Exists(Entity entity) const;
    // A copy of `prefab` with every component but the Prefab tag and, of a template, its
    // TemplateComponents (held-by-reference components and buffers are cloned).
    Entity Instantiate(Entity prefab);
    void Instantiate(Entity prefab, int count, std::vector<Entity>& out);
    size_t EntityCount() const { return _liveCount; }
    // The entity's component types, sorted (empty for a dead entity).
    std::vector<ComponentTypeId> GetComponentTypes(Entity entity) const;

    // ---- components by type id
    bool HasComponent(Entity entity, ComponentTypeId type) const;
    bool AddComponent(Entity entity, ComponentTypeId type);
    bool RemoveComponent(Entity entity, ComponentTypeId type);
    // The slot of a component (for value types: its bytes); null when missing (logged).
    void* GetComponentSlot(Entity entity, ComponentTypeId type, bool write);

    // ---- components by C++ type
    template <class T>
    bool HasComponent(Entity e) const {
        return HasComponent(e, TypeOf<T>());
    }
    template <class T>
    bool AddComponent(Entity e) {
        return AddComponent(e, TypeOf<T>());
    }
    template <class T>
    bool RemoveComponent(Entity e) {
        return RemoveComponent(e, TypeOf<T>());
    }
    // Adds T if missing, then sets it. Held-by-reference components store a copy of `value`.
    template <class T>
    bool AddComponentData(Entity e, const T& value);
    template <class T>
    T GetComponentData(Entity e);
    template <class T>
    bool SetComponentData(Entity e, const T& value);
    // The object of a component held by reference; null when missing.
    template <class T>
    T* GetComponentObject(Entity e);
    template <class T>
    DynamicBuffer<T> AddBuffer(Entity e);
    template <class T>
    DynamicBuffer<T> GetBuffer(Entity e);

    // ---- queries
    // The same description gives the same cached query; looking one up allocates nothing.
    EntityQuery CreateEntityQuery(const EntityQueryDesc& desc);
    EntityQuery CreateEntityQuery(std::initializer_list<ComponentAccess> all,
                                  std::initializer_list<ComponentTypeId> none = {});
    // Brings a query's list of archetypes up to date.
    void UpdateMatches(Detail::QueryData& q);
    // True when `query` is valid and was made by this manager; otherwise logs that `operation`
    // was refused.
    bool CheckQuery(const EntityQuery& query, const char* operation) const;

    // ---- jobs
    JobScheduler& Jobs() { return _jobs; }
    void CompleteAllJobs();
    // What a job with this query's access must wait for (allocates only to join more than one
    // unfinished job).
    JobHandle GetDependency(const Detail::QueryData& q) const;
    // Records that `job` reads or writes the query's components.
    void AddDependency(const Detail::QueryData& q, const JobHandle& job);
    // Main-thread access to one component type: complete its writers (and readers, to write).
    void CompleteFor(ComponentTypeId type, bool write);
    void CompleteFor(const Detail::QueryData& q);

#if WASH_DEBUG_CHECKS
    // Aborts unless a structural change may be made now (see ecs/StructuralGuard.h).
    void CheckStructuralChange(const char* function, const char* file, int line) const;
#endif

private:
    struct Record {
        Chunk* chunk = nullptr;
        uint32_t row = 0;
        uint32_t version = 1;
    };
    struct TypeJobs {
        JobHandle writer;
        std::vector<JobHandle> readers;
        bool tracked = false;  // listed in _trackedTypes
    };

    // Command-buffer playback, which has completed every job once up front.
    friend class EntityCommandBuffer;
    Entity CreateEntityUnsynced(EntityArchetype archetype);
    // `count` new entities of one archetype, component `type` of the i-th set from the `size`
    // bytes at values + i * stride (the other components default); handles to out[0..count).
    void CreateEntitiesUnsynced(EntityArchetype archetype, uint32_t count, ComponentTypeId type,
                                uint32_t size, const std::byte* values, size_t stride, Entity* out);
    void* SlotUnsynced(Entity e, ComponentTypeId type);

    Detail::QueryData* FindQuery(std::span<const ComponentAccess> all,
                                 std::span<const ComponentTypeId> none, bool includePrefab) const;
    Archetype* GetOrCreateArchetype(std::vector<ComponentTypeId> sortedTypes);
    Archetype* WithType(Archetype* from, ComponentTypeId type);
    Archetype* WithoutType(Archetype* from, ComponentTypeId type);
    uint32_t AllocateIndex();
    // A free row in the archetype (a new chunk when all are full).
    std::pair<Chunk*, uint32_t> AllocateRow(Archetype* a);
    // Up to `wanted` consecutive free rows of one chunk: the chunk, the first row and how many.
    std::tuple<Chunk*, uint32_t, uint32_t> AllocateRows(Archetype* a, uint32_t wanted);
    // Takes the row out of its chunk, moving the last row into it; optionally destroys slots.
    void FreeRow(Chunk* c, uint32_t row, bool destroySlots);
    void ReleaseChunk(Chunk* c);
    // Chunk memory of `bytes`, from the pools when they hold that size.
    std::byte* TakeBlock(size_t bytes);
    void GiveBlock(std::byte* block, size_t bytes);
    void MoveEntity(Entity e, Archetype* to);
    const Record* Alive(Entity e) const;

    std::vector<Record> _records;  // index 0 is never handed out
    std::vector<uint32_t> _freeIndices;
    size_t _liveCount = 0;
    std::vector<std::unique_ptr<Archetype>> _archetypes;
    std::map<std::vector<ComponentTypeId>, Archetype*> _archetypeByTypes;
    std::vector<std::unique_ptr<Detail::QueryData>> _queries;
    std::vector<std::byte*> _freeBlocks;       // chunk memory kept for reuse (kChunkBytes)
    std::vector<std::byte*> _freeLargeBlocks;  // the same for kLargeChunkBytes
    std::vector<std::unique_ptr<Chunk>> _freeChunkHeaders;
    std::vector<TypeJobs> _typeJobs;
    std::vector<ComponentTypeId> _trackedTypes;  // types with an entry in _typeJobs
    JobScheduler _jobs;
#if WASH_DEBUG_CHECKS
    int _iterations = 0;  // main-thread iterations over the chunks running now
#endif

    friend class EntityQuery;
    friend class Detail::IterationScope;
};

namespace Detail {
// Marks a main-thread iteration over an entity manager's chunks, for the structural-change
// check of debug builds; nothing in release builds.
class IterationScope {
public:
#if WASH_DEBUG_CHECKS
    explicit IterationScope(EntityManager& em) : _em(em) {
        ++_em._iterations;
    }
    ~IterationScope() {
        --_em._iterations;
    }
    IterationScope(const IterationScope&) = delete;
    IterationScope& operator=(const IterationScope&) = delete;

private:
    EntityManager& _em;
#else
    explicit IterationScope(EntityManager&) {}
#endif
};
}  // namespace Detail

// ---------------------------------------------------------------- template members

namespace Detail {
void LogMissing(const char* what, Entity e, ComponentTypeId type);
}

template <class T>
bool EntityManager::AddComponentData(Entity e, const T& value) {
    ComponentTypeId t = TypeOf<T>();
    if (!HasComponent(e, t) && !AddComponent(e, t)) return false;
    if constexpr (KindOf<T> == ComponentKind::Managed) {
        T** slot = static_cast<T**>(GetComponentSlot(e, t, true));
        if (!slot) return false;
        delete *slot;
        *slot = new T(value);
        return true;
    } else if constexpr (KindOf<T> == ComponentKind::Value) {
        return SetComponentData<T>(e, value);
    } else {
        static_assert(KindOf<T> == ComponentKind::Tag, "use AddBuffer for buffers");
        return true;
    }
}

template <class T>
T EntityManager::GetComponentData(Entity e) {
    static_assert(KindOf<T> == ComponentKind::Value);
    const void* slot = GetComponentSlot(e, TypeOf<T>(), false);
    return slot ? *static_cast<const T*>(slot) : T{};
}

template <class T>
bool EntityManager::SetComponentData(Entity e, const T& value) {
    static_assert(KindOf<T> == ComponentKind::Value);
    void* slot = GetComponentSlot(e, TypeOf<T>(), true);
    if (!slot) return false;
    std::memcpy(slot, &value, sizeof(T));
    return true;
}

template <class T>
T* EntityManager::GetComponentObject(Entity e) {
    static_assert(KindOf<T> == ComponentKind::Managed);
    void* slot = GetComponentSlot(e, TypeOf<T>(), true);
    return slot ? *static_cast<T**>(slot) : nullptr;
}

template <class T>
DynamicBuffer<T> EntityManager::AddBuffer(Entity e) {
    static_assert(KindOf<T> == ComponentKind::Buffer);
    ComponentTypeId t = TypeOf<T>();
    if (!HasComponent(e, t) && !AddComponent(e, t)) return {};
    return GetBuffer<T>(e);
}

template <class T>
DynamicBuffer<T> EntityManager::GetBuffer(Entity e) {
    static_assert(KindOf<T> == ComponentKind::Buffer);
    void* slot = GetComponentSlot(e, TypeOf<T>(), true);
    return slot ? DynamicBuffer<T>(static_cast<BufferHeader*>(slot)) : DynamicBuffer<T>();
}

template <class T>
std::vector<T> EntityQuery::ToComponentDataArray() const {
    static_assert(KindOf<T> == ComponentKind::Value);
    if (!_data) {
        Detail::LogMisuse("ToComponentDataArray", "the query is invalid");
        return {};
    }
    std::vector<T> out;
    ToComponentDataArray(out);
    return out;
}

template <class T>
void EntityQuery::ToComponentDataArray(std::vector<T>& out) const {
    static_assert(KindOf<T> == ComponentKind::Value);
    out.clear();
    if (!_data) {
        Detail::LogMisuse("ToComponentDataArray", "the query is invalid");
        return;
    }
    _manager->CompleteFor(TypeOf<T>(), false);
    out.reserve(size_t(CalculateEntityCount()));
    ForEachMatchedChunk([&](Chunk* c) {
        const T* a = ChunkView(c, nullptr).Read<T>();
        out.insert(out.end(), a, a + c->count);
    });
}

template <class F>
void EntityQuery::ForEachMatchedChunk(F&& f) const {
    _manager->UpdateMatches(*_data);
    for (Archetype* a : _data->matched)
        for (Chunk* c : a->chunks)
            if (c->count) f(c);
}

template <class Fn>
void EntityQuery::ForEachChunk(Fn&& fn) const {
    if (!_data) {
        Detail::LogMisuse("ForEachChunk", "the query is invalid");
        return;
    }
    _manager->CompleteFor(*_data);
    Detail::IterationScope iterating(*_manager);
    ForEachMatchedChunk([&](Chunk* c) { fn(ChunkView(c, _data)); });
}

}  // namespace Ecs
