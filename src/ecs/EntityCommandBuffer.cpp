#include "ecs/EntityCommandBuffer.h"

#include <algorithm>
#include <atomic>

#include "engine/log/Log.h"

namespace Ecs {

namespace {
// Placeholders carry the chain in a version with the top bit set, which no live entity has.
constexpr uint32_t kPlaceholderBit = 0x80000000u;

// Buffer ids are never reused, so a thread's cached chain of a buffer that is gone can never be
// taken for a chain of a newer buffer at the same address.
uint64_t NextBufferId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// The chain a thread last appended to, and its buffer. Jobs record into one buffer at a time,
// so this one entry answers almost every record.
struct ChainCache {
    uint64_t buffer = 0;
    void* chain = nullptr;
};
thread_local ChainCache t_chainCache;

}  // namespace

EntityCommandBuffer::EntityCommandBuffer() : _id(NextBufferId()) {}

EntityCommandBuffer::~EntityCommandBuffer() = default;

EntityCommandBuffer::Chain& EntityCommandBuffer::LocalChain() {
    if (t_chainCache.buffer == _id) [[likely]]
        return *static_cast<Chain*>(t_chainCache.chain);
    const std::thread::id me = std::this_thread::get_id();
    std::lock_guard lock(_chainsMutex);
    Chain* found = nullptr;
    for (const auto& c : _chains)
        if (c->thread == me) found = c.get();
    if (!found) {
        auto chain = std::make_unique<Chain>();
        chain->thread = me;
        chain->id = uint32_t(_chains.size());
        found = chain.get();
        _chains.push_back(std::move(chain));
    }
    t_chainCache = {_id, found};
    return *found;
}

Entity EntityCommandBuffer::AppendCreate(Chain& chain, int sortKey, EntityArchetype archetype) {
    // Index counts creations within the chain and Version names the chain: the third creation in
    // chain 2 gives {2, 0x80000002}. The count restarts after Playback, so a placeholder must not
    // be kept beyond it.
    Entity placeholder{chain.created++, kPlaceholderBit | chain.id};
    Record& r = chain.records.emplace_back();
    r.sortKey = sortKey;
    r.op = Op::Create;
    r.type = 0;
    r.size = 0;
    r.entity = placeholder;
    r.archetype = archetype.archetype;
    r.payloadOffset = 0;
    return placeholder;
}

void EntityCommandBuffer::AppendData(Chain& chain, Op op, int sortKey, Entity e,
                                     ComponentTypeId type, const void* data, size_t size) {
    Record& r = chain.records.emplace_back();
    r.sortKey = sortKey;
    r.op = op;
    r.type = type;
    r.size = uint32_t(size);
    r.entity = e;
    r.archetype = nullptr;
    r.payloadOffset = 0;
    // A 12-byte value fits in the record, a 24-byte one goes to the payload. The size test matters
    // because DestroyEntity passes a null pointer, which memcpy does not accept even for zero
    // bytes.
    if (size <= kInlineBytes) {
        if (size) std::memcpy(r.data, data, size);
    } else {
        // An offset rather than a pointer, since the payload moves when it grows.
        r.payloadOffset = uint32_t(chain.payload.size());
        const auto* bytes = static_cast<const std::byte*>(data);
        chain.payload.insert(chain.payload.end(), bytes, bytes + size);
    }
}

Entity EntityCommandBuffer::RecordCreate(int sortKey, EntityArchetype archetype) {
    return AppendCreate(LocalChain(), sortKey, archetype);
}

Entity EntityCommandBuffer::RecordCreateWith(int sortKey, EntityArchetype archetype,
                                             ComponentTypeId type, const void* data, size_t size) {
    Chain& chain = LocalChain();
    Entity e = AppendCreate(chain, sortKey, archetype);
    Record& r = chain.records.back();
    r.op = Op::CreateWith;
    r.type = type;
    r.size = uint32_t(size);
    if (size <= kInlineBytes) {
        if (size) std::memcpy(r.data, data, size);
    } else {
        r.payloadOffset = uint32_t(chain.payload.size());
        const auto* bytes = static_cast<const std::byte*>(data);
        chain.payload.insert(chain.payload.end(), bytes, bytes + size);
    }
    return e;
}

void EntityCommandBuffer::RecordData(Op op, int sortKey, Entity e, ComponentTypeId type,
                                     const void* data, size_t size) {
    AppendData(LocalChain(), op, sortKey, e, type, data, size);
}

size_t EntityCommandBuffer::RecordCount() const {
    std::lock_guard lock(_chainsMutex);
    size_t n = 0;
    for (const auto& c : _chains) n += c->records.size();
    return n;
}

const void* EntityCommandBuffer::DataOf(const Chain& chain, const Record& r) {
    // The threshold must match the one used when recording, or values would be read from the wrong
    // place.
    return r.size <= kInlineBytes
               ? static_cast<const void*>(r.data)
               : static_cast<const void*>(chain.payload.data() + r.payloadOffset);
}

void EntityCommandBuffer::PlayRange(EntityManager& em, Chain& chain, uint32_t begin, uint32_t end,
                                    std::vector<std::vector<Entity>>& created) {
    // Real handles pass through. A placeholder whose creation has not been played yet finds Null
    // in the table, so a command sorted ahead of its creation reaches the manager as a missing
    // entity and is logged.
    auto resolve = [&](Entity e) -> Entity {
        if (!(e.Version & kPlaceholderBit)) return e;
        uint32_t c = e.Version & ~kPlaceholderBit;
        if (c >= created.size() || e.Index >= created[c].size()) return Entity::Null();
        return created[c][e.Index];
    };
    std::vector<Entity>& mine = created[chain.id];
    const Record* recs = chain.records.data();
    for (uint32_t i = begin; i < end;) {
        const Record& r = recs[i];
        switch (r.op) {
            case Op::CreateWith: {
                // A stretch of events into one archetype: made in bulk, straight into the
                // chunk arrays. Its placeholders are consecutive, as the records are.
                uint32_t j = i + 1;
                // Only inline values qualify, because the bulk call steps from value to value by
                // sizeof(Record). The index test makes the results fill one unbroken stretch of
                // `mine`.
                if (r.size <= kInlineBytes)
                    while (j < end && recs[j].op == Op::CreateWith &&
                           recs[j].archetype == r.archetype && recs[j].type == r.type &&
                           recs[j].entity.Index == r.entity.Index + (j - i))
                        ++j;
                if (j - i > 1) {
                    em.CreateEntitiesUnsynced(EntityArchetype{r.archetype}, j - i, r.type, r.size,
                                              r.data, sizeof(Record), &mine[r.entity.Index]);
                } else {
                    Entity e = em.CreateEntityUnsynced(EntityArchetype{r.archetype});
                    mine[r.entity.Index] = e;
                    if (void* slot = r.size ? em.SlotUnsynced(e, r.type) : nullptr)
                        std::memcpy(slot, DataOf(chain, r), r.size);
                }
                i = j;
                continue;
            }
            case Op::Create:
                mine[r.entity.Index] = em.CreateEntityUnsynced(EntityArchetype{r.archetype});
                break;
            case Op::Add:
            case Op::Set: {
                Entity e = resolve(r.entity);
                // Adding a component that is already there succeeds, so the recorded value then
                // overwrites the old one. A tag has size 0 and is finished after the add.
                if (r.op == Op::Add && !em.AddComponent(e, r.type)) break;
                if (r.size == 0) break;
                // The slot is looked up after AddComponent, which may have moved the entity to
                // another chunk.
                if (void* slot = em.SlotUnsynced(e, r.type))
                    std::memcpy(slot, DataOf(chain, r), r.size);
                else if (!em.Exists(e))
                    Detail::LogMisuse("Playback SetComponent", "the entity does not exist");
                else
                    Detail::LogMissing("Playback SetComponent", e, r.type);
                break;
            }
            case Op::Destroy:
                em.DestroyEntity(resolve(r.entity));
                break;
        }
        ++i;
    }
}

void EntityCommandBuffer::Playback(EntityManager& em) {
    ECS_STRUCTURAL_CHANGE_GUARD(em);
    em.CompleteAllJobs();
    // Chains indexed by id, each with the entities its placeholders became. The scratch lists
    // are members, so a buffer played back every frame reuses their storage.
    std::vector<Chain*>& chains = _playChains;
    chains.clear();
    {
        std::lock_guard lock(_chainsMutex);
        for (const auto& c : _chains) chains.push_back(c.get());
    }
    std::vector<std::vector<Entity>>& created = _playCreated;
    if (created.size() < chains.size()) created.resize(chains.size());

    // Order: every chain is a sequence of ascending runs (a thread walks its chunks in order).
    // When the runs do not overlap, sorting them by their first key is the whole sort;
    // otherwise fall back to a stable sort of all records.
    size_t total = 0;
    for (Chain* c : chains)
        if (c) total += c->records.size();
    std::vector<Ref>& order = _playOrder;
    std::vector<Run>& runs = _playRuns;
    order.clear();
    runs.clear();
    for (Chain* c : chains) {
        if (!c || c->records.empty()) continue;
        uint32_t begin = 0;
        const auto& recs = c->records;
        for (uint32_t i = 1; i <= recs.size(); ++i) {
            if (i == recs.size() || recs[i].sortKey < recs[i - 1].sortKey) {
                runs.push_back({recs[begin].sortKey, recs[i - 1].sortKey, c->id, begin, i});
                begin = i;
            }
        }
    }
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
        return a.first != b.first ? a.first < b.first : a.chain < b.chain;
    });
    bool disjoint = true;
    for (size_t i = 1; i < runs.size() && disjoint; ++i)
        disjoint = runs[i - 1].last < runs[i].first;
    if (!disjoint) order.reserve(total);

    for (size_t c = 0; c < chains.size(); ++c)
        created[c].assign(chains[c] ? chains[c]->created : 0, Entity::Null());

    if (disjoint) {
        // Runs in key order are the whole order: play each as a stretch of its chain.
        for (const Run& r : runs) PlayRange(em, *chains[r.chain], r.begin, r.end, created);
    } else {
        for (const Run& r : runs)
            for (uint32_t i = r.begin; i < r.end; ++i)
                order.push_back({chains[r.chain]->records[i].sortKey, r.chain, i});
        std::stable_sort(order.begin(), order.end(),
                         [](const Ref& a, const Ref& b) { return a.key < b.key; });
        for (const Ref& ref : order)
            PlayRange(em, *chains[ref.chain], ref.index, ref.index + 1, created);
    }
    for (Chain* c : chains) {
        c->records.clear();
        c->payload.clear();
        c->created = 0;
    }
}

}  // namespace Ecs
