#pragma once
// Command buffers: structural changes recorded now (also from job threads) and carried out later
// on the main thread, when nothing iterates the world.
//
// Recording from jobs goes through a ParallelWriter; every record carries a sort key (the
// entity's index in the job's query, typically), and Playback carries the records out ordered by
// sort key, records with the same key in the order one thread wrote them. Each thread appends to
// its own chain without locks (a thread's first record into a buffer takes a lock once to find or
// make its chain; after that one thread-local lookup finds it). Entities created by the buffer are
// placeholders until playback; commands naming a placeholder act on the entity it became.
//
// Component values recorded here are value components (trivially copyable).

#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "ecs/EntityManager.h"
#include "ecs/Misuse.h"

namespace Ecs {

class EntityCommandBuffer {
public:
    EntityCommandBuffer();
    ~EntityCommandBuffer();
    EntityCommandBuffer(const EntityCommandBuffer&) = delete;
    EntityCommandBuffer& operator=(const EntityCommandBuffer&) = delete;

    // A default writer belongs to no buffer: what it is asked to record is logged and dropped,
    // and the entities it "creates" are Null.
    class ParallelWriter {
    public:
        ParallelWriter() = default;
        Entity CreateEntity(int sortKey, EntityArchetype archetype) const {
            if (!Usable("CreateEntity")) return Entity::Null();
            return _buffer->RecordCreate(sortKey, archetype);
        }
        template <class T>
        void SetComponent(int sortKey, Entity e, const T& value) const {
            static_assert(KindOf<T> == ComponentKind::Value);
            if (!Usable("SetComponent")) return;
            _buffer->RecordData(Op::Set, sortKey, e, TypeOf<T>(), &value, sizeof(T));
        }
        template <class T>
        void AddComponent(int sortKey, Entity e, const T& value) const {
            static_assert(KindOf<T> == ComponentKind::Value || KindOf<T> == ComponentKind::Tag);
            if (!Usable("AddComponent")) return;
            _buffer->RecordData(Op::Add, sortKey, e, TypeOf<T>(), &value,
                                KindOf<T> == ComponentKind::Tag ? 0 : sizeof(T));
        }
        // CreateEntity followed by SetComponent on the new entity, with one lookup of the
        // thread's chain (the common way jobs raise events).
        template <class T>
        Entity CreateEntityWith(int sortKey, EntityArchetype archetype, const T& value) const {
            static_assert(KindOf<T> == ComponentKind::Value);
            if (!Usable("CreateEntityWith")) return Entity::Null();
            return _buffer->RecordCreateWith(sortKey, archetype, TypeOf<T>(), &value, sizeof(T));
        }
        void DestroyEntity(int sortKey, Entity e) const {
            if (!Usable("DestroyEntity")) return;
            _buffer->RecordData(Op::Destroy, sortKey, e, 0, nullptr, 0);
        }

    private:
        friend class EntityCommandBuffer;
        explicit ParallelWriter(EntityCommandBuffer* b) : _buffer(b) {}
        bool Usable(const char* operation) const {
            if (_buffer) [[likely]]
                return true;
            Detail::LogMisuse(operation, "the writer belongs to no command buffer");
            return false;
        }
        EntityCommandBuffer* _buffer = nullptr;
    };

    ParallelWriter AsParallelWriter() { return ParallelWriter(this); }

    // Main-thread recording (sort key 0).
    Entity CreateEntity(EntityArchetype archetype) { return RecordCreate(0, archetype); }
    template <class T>
    void SetComponent(Entity e, const T& value) {
        AsParallelWriter().SetComponent(0, e, value);
    }
    template <class T>
    void AddComponent(Entity e, const T& value) {
        AsParallelWriter().AddComponent(0, e, value);
    }
    void DestroyEntity(Entity e) { RecordData(Op::Destroy, 0, e, 0, nullptr, 0); }

    size_t RecordCount() const;
    bool IsEmpty() const { return RecordCount() == 0; }
    // Carries out every record in sort-key order and empties the buffer. Main thread.
    void Playback(EntityManager& em);

private:
    // CreateWith is a Create and a Set of the new entity in one record: the way jobs raise
    // events. Runs of them into one archetype are played back in bulk.
    enum class Op : uint8_t { Create, CreateWith, Set, Add, Destroy };
    static constexpr size_t kInlineBytes = 16;
    struct Record {
        int sortKey;
        Op op;
        ComponentTypeId type;
        uint32_t size;
        uint32_t payloadOffset;  // bytes beyond kInlineBytes live in the chain's payload
        Entity entity;           // target (Create, CreateWith: the placeholder)
        Archetype* archetype;    // Create, CreateWith only
        alignas(8) std::byte data[kInlineBytes];
    };
    struct Chain {
        std::thread::id thread;  // the one thread that appends to it
        uint32_t id = 0;
        uint32_t created = 0;
        std::vector<Record> records;
        std::vector<std::byte> payload;
    };

    // The calling thread's chain.
    Chain& LocalChain();
    Entity RecordCreate(int sortKey, EntityArchetype archetype);
    Entity RecordCreateWith(int sortKey, EntityArchetype archetype, ComponentTypeId type,
                            const void* data, size_t size);
    void RecordData(Op op, int sortKey, Entity e, ComponentTypeId type, const void* data,
                    size_t size);
    static void AppendData(Chain& chain, Op op, int sortKey, Entity e, ComponentTypeId type,
                           const void* data, size_t size);
    static Entity AppendCreate(Chain& chain, int sortKey, EntityArchetype archetype);
    static const void* DataOf(const Chain& chain, const Record& r);
    // Carries out records [begin, end) of one chain, in order; `created` maps its placeholders.
    static void PlayRange(EntityManager& em, Chain& chain, uint32_t begin, uint32_t end,
                          std::vector<std::vector<Entity>>& created);

    // Playback's scratch: the record order and the entities placeholders became.
    struct Ref {
        int key;
        uint32_t chain;
        uint32_t index;
    };
    struct Run {
        int first, last;
        uint32_t chain, begin, end;
    };

    const uint64_t _id;  // unique per buffer in the process: keys the threads' chain caches
    mutable std::mutex _chainsMutex;
    std::vector<std::unique_ptr<Chain>> _chains;  // by id; appended to under the mutex
    std::vector<Chain*> _playChains;
    std::vector<std::vector<Entity>> _playCreated;
    std::vector<Ref> _playOrder;
    std::vector<Run> _playRuns;
};

}  // namespace Ecs
