/*
 * Keeps entities grouped by their exact set of component types: each such archetype owns chunks,
 * and a chunk holds one packed array of handles plus one array per component. A record per entity
 * index gives its chunk, row and current version, and all access by handle goes through that
 * record. Structural changes finish tracked jobs first, then take or free rows, and every row move
 * must update the record of the entity that moved. Queries cache the archetypes they match and
 * test just those created since their last use. Per component type, the last writer job and the
 * readers since then decide what new jobs and main-thread accesses wait for.
 */
#include "ecs/EntityManager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/log/Log.h"

namespace Ecs {

namespace {
constexpr uint32_t kColumnAlignment = 64;  // each array starts on its own cache line

// Rounds v up to a multiple of a: 130 with a = 64 gives 193 / 64 = 3, so 192. Zero and exact
// multiples come back unchanged.
uint32_t AlignUp(uint32_t v, uint32_t a) {
    return (v + a - 1) / a * a;
}

// n values of `bytes` bytes from a strided source into packed slots; the usual small sizes get
// a copy of known length instead of a library call per value.
template <size_t N>
void CopyStridedN(std::byte* dst, size_t dstStride, const std::byte* src, size_t srcStride,
                  uint32_t n) {
    for (uint32_t k = 0; k < n; ++k) std::memcpy(dst + k * dstStride, src + k * srcStride, N);
}

// Only `bytes` bytes of each value are written, while the strides set the distance between values.
// Bulk playback passes the size of a command record as the source stride, so values are read
// straight out of the records.
void CopyStrided(std::byte* dst, size_t dstStride, const std::byte* src, size_t srcStride,
                 uint32_t bytes, uint32_t n) {
    switch (bytes) {
        case 1:
            return CopyStridedN<1>(dst, dstStride, src, srcStride, n);
        case 2:
            return CopyStridedN<2>(dst, dstStride, src, srcStride, n);
        case 4:
            return CopyStridedN<4>(dst, dstStride, src, srcStride, n);
        case 8:
            return CopyStridedN<8>(dst, dstStride, src, srcStride, n);
        case 16:
            return CopyStridedN<16>(dst, dstStride, src, srcStride, n);
        default:
            for (uint32_t k = 0; k < n; ++k)
                std::memcpy(dst + k * dstStride, src + k * srcStride, bytes);
    }
}
}  // namespace

namespace Detail {
// The type must be a registered id, since its name is looked up here. The entity is only printed,
// so a stale handle is fine.
void LogMissing(const char* what, Entity e, ComponentTypeId type) {
    Engine::Log::Error(std::string(what) + ": entity " + std::to_string(e.Index) + ":" +
                           std::to_string(e.Version) + " has no component " + InfoOf(type).name,
                       "Ecs");
}
}  // namespace Detail

EntityManager::EntityManager() {
    _records.emplace_back();  // slot 0: never alive, so Entity::Null() never resolves
    _records[0].version = 0;
    // Sized once for the largest possible id, so a type id indexes this table directly and
    // registering a type later needs no growth.
    _typeJobs.resize(kMaxComponentTypes);
}

EntityManager::~EntityManager() {
    // Jobs may still be reading or writing chunk memory, so they have to end before any slot is
    // destroyed or block freed.
    _jobs.CompleteAll();
    for (auto& a : _archetypes) {
        for (Chunk* c : a->chunks) {
            for (uint16_t col : a->nontrivialColumns) {
                const ComponentInfo& info = InfoOf(a->types[col]);
                for (uint32_t r = 0; r < c->count; ++r) info.destroy(a->Slot(c, col, r));
            }
            std::free(c->data);
            delete c;
        }
    }
    // Live chunks freed their blocks above; these pools hold the blocks of chunks released
    // earlier, which no archetype lists any more.
    for (std::byte* b : _freeBlocks) std::free(b);
    for (std::byte* b : _freeLargeBlocks) std::free(b);
}

// ------------------------------------------------------------------ archetypes

EntityArchetype EntityManager::CreateArchetype(std::span<const ComponentTypeId> types) {
    std::vector<ComponentTypeId> sorted(types.begin(), types.end());
    // Sorted and without duplicates, a type list is a canonical key: {5, 2, 5} and {2, 5} both
    // become {2, 5} and find the same archetype. WithType also relies on the sorted order.
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    return {GetOrCreateArchetype(std::move(sorted))};
}

namespace {
// Room for the alignment padding of every array, then as many rows as fit in `bytes`.
ChunkLayout MakeLayout(const Archetype& a, size_t bytes) {
    // There is one array per type plus the entity array, and rounding up to the next cache line
    // costs each less than 64 bytes, so this reserve covers them all.
    const uint32_t padding = kColumnAlignment * uint32_t(a.types.size() + 1);
    ChunkLayout layout;
    // For example, 10000 bytes, two 8-byte components and the 8-byte handle: padding is 64 * 3 =
    // 192, and 9808 / 24 gives 408 rows. The arrays then start at 0, 3264 and 6528 and end at
    // 9792.
    layout.capacity = uint32_t((bytes - padding) / a.rowBytes);
    // A row too big for the budget gets a chunk of its own size holding a single row, so that
    // every chunk can take at least one entity.
    if (layout.capacity == 0) {
        layout.capacity = 1;
        bytes = padding + a.rowBytes;
    }
    // The entity handles sit at the start of the block, so the first component array begins behind
    // them.
    uint32_t offset = AlignUp(layout.capacity * uint32_t(sizeof(Entity)), kColumnAlignment);
    for (size_t i = 0; i < a.types.size(); ++i) {
        layout.offsets.push_back(offset);
        // A tag has size 0 and leaves the offset as it is, so it shares its offset with the next
        // column and takes no space.
        offset = AlignUp(offset + layout.capacity * a.sizes[i], kColumnAlignment);
    }
    layout.bytes = std::max<size_t>(bytes, offset);
    return layout;
}
}  // namespace

// `types` must be sorted and free of duplicates. Archetypes are held by pointer and appended in
// creation order, so the returned pointer survives growth of the list and UpdateMatches can resume
// from an index.
Archetype* EntityManager::GetOrCreateArchetype(std::vector<ComponentTypeId> types) {
    auto it = _archetypeByTypes.find(types);
    if (it != _archetypeByTypes.end()) return it->second;

    auto a = std::make_unique<Archetype>();
    a->types = types;
    // One entry per possible type id turns finding a column into a single array read; -1 means the
    // archetype lacks the type.
    a->columnOf.assign(kMaxComponentTypes, -1);
    uint32_t perRow = sizeof(Entity);
    for (size_t i = 0; i < types.size(); ++i) {
        const ComponentInfo& info = InfoOf(types[i]);
        a->columnOf[types[i]] = int16_t(i);
        a->sizes.push_back(info.size);
        perRow += info.size;
        // Only managed and buffer components have a destroy function, so teardown loops over this
        // short list and skips plain values and tags.
        if (info.destroy) a->nontrivialColumns.push_back(uint16_t(i));
        if (types[i] == TypeOf<Prefab>()) a->isPrefab = true;
    }
    a->rowBytes = perRow;
    // MakeLayout reads the types, the sizes and rowBytes, so the layouts can be computed only once
    // those are filled in.
    a->small = MakeLayout(*a, kChunkBytes);
    a->large = MakeLayout(*a, kLargeChunkBytes);
    Archetype* raw = a.get();
    _archetypes.push_back(std::move(a));
    _archetypeByTypes.emplace(std::move(types), raw);
    return raw;
}

// `type` must not be in `from` yet, or the list would hold it twice. The result is remembered as
// an edge, so adding the same type again from this archetype is one map lookup.
Archetype* EntityManager::WithType(Archetype* from, ComponentTypeId type) {
    auto it = from->addEdge.find(type);
    if (it != from->addEdge.end()) return it->second;
    std::vector<ComponentTypeId> types = from->types;
    // Inserting at the upper bound keeps the list sorted: {2, 7} plus 5 becomes {2, 5, 7}.
    types.insert(std::upper_bound(types.begin(), types.end(), type), type);
    Archetype* to = GetOrCreateArchetype(std::move(types));
    from->addEdge.emplace(type, to);
    return to;
}

// `type` must be in `from`: the erase below needs a found element. RemoveComponent checks this
// first, and Instantiate takes its types from the template's own list.
Archetype* EntityManager::WithoutType(Archetype* from, ComponentTypeId type) {
    auto it = from->removeEdge.find(type);
    if (it != from->removeEdge.end()) return it->second;
    std::vector<ComponentTypeId> types = from->types;
    types.erase(std::find(types.begin(), types.end(), type));
    Archetype* to = GetOrCreateArchetype(std::move(types));
    from->removeEdge.emplace(type, to);
    return to;
}

// ------------------------------------------------------------------ rows and chunks

std::pair<Chunk*, uint32_t> EntityManager::AllocateRow(Archetype* a) {
    auto [c, row, n] = AllocateRows(a, 1);
    (void)n;
    return {c, row};
}

// Claims up to `wanted` rows in one chunk and returns the chunk, the first row and how many it
// got, which may be fewer, so bulk callers loop. The rows hold leftover bytes; the caller must
// write the handles, the records and the slots.
std::tuple<Chunk*, uint32_t, uint32_t> EntityManager::AllocateRows(Archetype* a, uint32_t wanted) {
    Chunk* c = nullptr;
    while (!a->withSpace.empty()) {
        Chunk* candidate = a->withSpace.back();
        if (candidate->count < candidate->capacity) {
            c = candidate;
            break;
        }
        // Chunks that filled up stay on the space list until they are met here. Clearing the flag
        // lets FreeRow list the chunk again once a row comes free.
        candidate->inSpaceList = false;
        a->withSpace.pop_back();
    }
    if (!c) {
        if (!_freeChunkHeaders.empty()) {
            // Ownership passes from the free list to the archetype's raw pointer list;
            // ReleaseChunk hands it back.
            c = _freeChunkHeaders.back().release();
            _freeChunkHeaders.pop_back();
            *c = Chunk{};
        } else {
            c = new Chunk();
        }
        c->archetype = a;
        // Small archetypes keep small chunks; a large one streams long runs.
        c->layout =
            size_t(a->entityCount) * a->rowBytes >= kLargeChunkBytes ? &a->large : &a->small;
        c->data = TakeBlock(c->layout->bytes);
        c->capacity = c->layout->capacity;
        // Remembering the position lets ReleaseChunk unlist the chunk without a search.
        c->listIndex = uint32_t(a->chunks.size());
        a->chunks.push_back(c);
        c->inSpaceList = true;
        a->withSpace.push_back(c);
    }
    uint32_t first = c->count;
    // With capacity 408 and 400 rows used, a request for 20 gets rows 400 to 407, n = 8, and the
    // remaining 12 go to another chunk.
    uint32_t n = std::min(wanted, c->capacity - first);
    c->count += n;
    a->entityCount += n;
    return {c, first, n};
}

// Keeps rows 0 to count - 1 dense by moving the last row into the gap. The freed entity's own
// record is left to the caller, and the chunk may be released here, so it must not be used
// afterwards. Pass destroySlots = false when the slots' contents have been moved elsewhere or
// destroyed already.
void EntityManager::FreeRow(Chunk* c, uint32_t row, bool destroySlots) {
    Archetype* a = c->archetype;
    if (destroySlots) {
        for (uint16_t col : a->nontrivialColumns)
            InfoOf(a->types[col]).destroy(a->Slot(c, col, row));
    }
    uint32_t last = c->count - 1;
    if (row != last) {
        Entity moved = c->Entities()[last];
        c->Entities()[row] = moved;
        // A raw copy hands over owned heap objects and buffers too. The old last row falls outside
        // the count and is not destroyed, so each keeps a single owner.
        for (size_t col = 0; col < a->types.size(); ++col) {
            if (a->sizes[col] == 0) continue;
            std::memcpy(a->Slot(c, int(col), row), a->Slot(c, int(col), last), a->sizes[col]);
        }
        // Without this the moved entity's handle would still lead to its former row.
        _records[moved.Index].row = row;
    }
    // Must be read before the count drops. A full chunk may still be on the space list, because it
    // is taken off lazily, so the flag is checked as well to avoid listing it twice.
    bool wasFull = c->count == c->capacity;
    --c->count;
    --a->entityCount;
    if (c->count == 0) {
        ReleaseChunk(c);
    } else if (wasFull && !c->inSpaceList) {
        c->inSpaceList = true;
        a->withSpace.push_back(c);
    }
}

// Destroys no components: the rows must have been torn down or moved out before. When c is itself
// the last chunk, the swap assigns it to its own place and the pop removes it.
void EntityManager::ReleaseChunk(Chunk* c) {
    Archetype* a = c->archetype;
    // Unlist from the chunk list (swap with the last) and the space list.
    Chunk* lastChunk = a->chunks.back();
    a->chunks[c->listIndex] = lastChunk;
    lastChunk->listIndex = c->listIndex;
    a->chunks.pop_back();
    // The header will be reused, possibly by another archetype, so no stale pointer to it may stay
    // on this list.
    if (c->inSpaceList) a->withSpace.erase(std::find(a->withSpace.begin(), a->withSpace.end(), c));
    GiveBlock(c->data, c->layout->bytes);
    _freeChunkHeaders.emplace_back(c);
}

// Only the two standard sizes are pooled; a chunk of its own size is allocated and freed directly.
// A pooled block still holds old bytes, and GiveBlock must get the same size to sort it back into
// the right pool.
std::byte* EntityManager::TakeBlock(size_t bytes) {
    std::vector<std::byte*>* pool = bytes == kChunkBytes        ? &_freeBlocks
                                    : bytes == kLargeChunkBytes ? &_freeLargeBlocks
                                                                : nullptr;
    if (pool && !pool->empty()) {
        std::byte* block = pool->back();
        pool->pop_back();
        return block;
    }
    return static_cast<std::byte*>(std::aligned_alloc(kColumnAlignment, bytes));
}

void EntityManager::GiveBlock(std::byte* block, size_t bytes) {
    if (bytes == kChunkBytes)
        _freeBlocks.push_back(block);
    else if (bytes == kLargeChunkBytes)
        _freeLargeBlocks.push_back(block);
    else
        std::free(block);
}

// A reused index keeps the version that destruction raised, so older handles to it stay dead.
// Growing the records invalidates references into them, so callers fetch their record after this
// call.
uint32_t EntityManager::AllocateIndex() {
    if (!_freeIndices.empty()) {
        uint32_t i = _freeIndices.back();
        _freeIndices.pop_back();
        return i;
    }
    _records.emplace_back();
    return uint32_t(_records.size() - 1);
}

const EntityManager::Record* EntityManager::Alive(Entity e) const {
    if (e.Index == 0 || e.Index >= _records.size()) return nullptr;
    const Record& r = _records[e.Index];
    // A free slot has no chunk, and a reused one has a newer version: after entity (7, 1) is
    // destroyed, slot 7 carries version 2 and the old handle fails. The pointer holds until the
    // records grow.
    return (r.chunk && r.version == e.Version) ? &r : nullptr;
}

bool EntityManager::Exists(Entity e) const {
    return Alive(e) != nullptr;
}

// ------------------------------------------------------------------ entities

Entity EntityManager::CreateEntity() {
    return CreateEntity(CreateArchetype({}));
}

Entity EntityManager::CreateEntity(EntityArchetype archetype) {
    ECS_STRUCTURAL_CHANGE_GUARD(*this);
    // Jobs may be working on the chunk arrays about to change, so they finish first.
    CompleteAllJobs();
    return CreateEntityUnsynced(archetype);
}

// Waits for no jobs, so the caller must have completed them. Null covers a dead entity, a missing
// component and a tag, which has no slot; playback calls Exists to tell the first case apart.
void* EntityManager::SlotUnsynced(Entity e, ComponentTypeId type) {
    const Record* r = Alive(e);
    if (!r) return nullptr;
    Archetype* a = r->chunk->archetype;
    int col = a->Column(type);
    return (col < 0 || a->sizes[size_t(col)] == 0) ? nullptr : a->Slot(r->chunk, col, r->row);
}

// The caller must have completed all jobs. A handle without an archetype creates an entity with no
// components.
Entity EntityManager::CreateEntityUnsynced(EntityArchetype archetype) {
    Archetype* a = archetype.archetype ? archetype.archetype : CreateArchetype({}).archetype;
    uint32_t index = AllocateIndex();
    auto [c, row] = AllocateRow(a);
    Record& rec = _records[index];
    rec.chunk = c;
    rec.row = row;
    Entity e{index, rec.version};
    c->Entities()[row] = e;
    for (size_t col = 0; col < a->types.size(); ++col) {
        const ComponentInfo& info = InfoOf(a->types[col]);
        // Needed even for plain values, as the row may hold bytes of an earlier entity. Tags have
        // no construct function.
        if (info.construct) info.construct(a->Slot(c, int(col), row));
    }
    ++_liveCount;
    return e;
}

// Entity k gets the value at values + k * stride, and its handle goes to out[k], so `out` needs
// room for `count` handles. `type` should be a plain value component, because its slot is
// overwritten byte by byte.
void EntityManager::CreateEntitiesUnsynced(EntityArchetype archetype, uint32_t count,
                                           ComponentTypeId type, uint32_t size,
                                           const std::byte* values, size_t stride, Entity* out) {
    Archetype* a = archetype.archetype ? archetype.archetype : CreateArchetype({}).archetype;
    const int setColumn = a->Column(type);
    const uint32_t slotSize = setColumn >= 0 ? a->sizes[size_t(setColumn)] : 0;
    // Zero when the archetype lacks the type or it is a tag, and the values are then ignored. With
    // 12 bytes for a 16-byte slot, the default is constructed first and its first 12 bytes
    // replaced.
    const uint32_t copied = std::min(size, slotSize);
    // A value that fills its slot needs no default first.
    const bool overwrite = copied != 0 && copied == slotSize;
    for (uint32_t done = 0; done < count;) {
        // Each pass fills one chunk's share; `done` carries the position in both `values` and
        // `out` over to the next chunk.
        auto [c, first, n] = AllocateRows(a, count - done);
        Entity* entities = c->Entities();
        for (uint32_t k = 0; k < n; ++k) {
            uint32_t index = AllocateIndex();
            Record& rec = _records[index];
            rec.chunk = c;
            rec.row = first + k;
            Entity e{index, rec.version};
            entities[first + k] = e;
            out[done + k] = e;
        }
        for (size_t col = 0; col < a->types.size(); ++col) {
            if (overwrite && int(col) == setColumn) continue;
            const ComponentInfo& info = InfoOf(a->types[col]);
            if (!info.construct) continue;
            for (uint32_t k = 0; k < n; ++k) info.construct(a->Slot(c, int(col), first + k));
        }
        if (copied) {
            // The claimed rows are adjacent, so their slots form one packed run and the slot size
            // is the destination stride.
            auto* slots = static_cast<std::byte*>(a->Slot(c, setColumn, first));
            CopyStrided(slots, slotSize, values + done * stride, stride, copied, n);
        }
        done += n;
        _liveCount += n;
    }
}

void EntityManager::CreateEntities(EntityArchetype archetype, int count, std::vector<Entity>* out) {
    ECS_STRUCTURAL_CHANGE_GUARD(*this);
    // A negative count creates nothing; clamping keeps it from turning into a huge unsigned size.
    if (out) out->reserve(out->size() + size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        Entity e = CreateEntity(archetype);
        if (out) out->push_back(e);
    }
}

void EntityManager::DestroyEntity(Entity e) {
    ECS_STRUCTURAL_CHANGE_GUARD(*this);
    CompleteAllJobs();
    const Record* rec = Alive(e);
    if (!rec) {
        Detail::LogMisuse("DestroyEntity", "the entity does not exist");
        return;
    }
    // Chunk and row are copied out first, because the record is cleared before the row is freed.
    Chunk* c = rec->chunk;
    uint32_t row = rec->row;
    Record& r = _records[e.Index];
    r.chunk = nullptr;
    // Raising the version here makes every existing handle to this entity fail, even after the
    // index is reused.
    ++r.version;
    _freeIndices.push_back(e.Index);
    --_liveCount;
    FreeRow(c, row, true);
}

void EntityManager::DestroyEntity(std::span<const Entity> entities) {
    ECS_STRUCTURAL_CHANGE_GUARD(*this);
    CompleteAllJobs();
    // A handle listed twice is logged the second time and otherwise ignored. The span must not
    // point into a chunk's entity array, which FreeRow rearranges during the loop.
    for (Entity e : entities) DestroyEntity(e);
}

void EntityManager::DestroyEntity(const EntityQuery& query) {
    ECS_STRUCTURAL_CHANGE_GUARD(*this);
    if (!CheckQuery(query, "DestroyEntity")) return;
    CompleteAllJobs();
    // Picks up archetypes created since the query was last used; their entities would otherwise
    // survive.
    UpdateMatches(*query._data);
    // Whole chunks at once: every row of a matched chunk goes.
    for (Archetype* a : query._data->matched) {
        // Ends because ReleaseChunk removes the last chunk on each pass. Since every row goes,
        // none has to be moved into a gap as FreeRow would do.
        while (!a->chunks.empty()) {
            Chunk* c = a->chunks.back();
            for (uint32_t row = 0; row < c->count; ++row) {
                for (uint16_t col : a->nontrivialColumns)
                    InfoOf(a->types[col]).destroy(a->Slot(c, col, row));
                Entity e = c->Entities()[row];
                Record& r = _records[e.Index];
                r.chunk = nullptr;
                ++r.version;
                _freeIndices.push_back(e.Index);
            }
            _liveCount -= c->count;
            a->entityCount -= c->count;
            c->count = 0;
            ReleaseChunk(c);
        }
    }
}

Entity EntityManager::Instantiate(Entity prefab) {
    ECS_STRUCTURAL_CHANGE_GUARD(*this);
    CompleteAllJobs();
    const Record* src = Alive(prefab);
    if (!src) {
        Engine::Log::Error("Instantiate: the template entity does not exist", "Ecs");
        return Entity::Null();
    }
    Archetype* from = src->chunk->archetype;
    // The copy has the template's components but the mark and what stays with templates.
    Archetype* to = from;
    // An entity without the Prefab mark is cloned with its full type set, template-only components
    // included.
    if (from->isPrefab) {
        to = WithoutType(from, TypeOf<Prefab>());
        for (ComponentTypeId t : from->types)
            if (InfoOf(t).templateOnly) to = WithoutType(to, t);
    }
    uint32_t index = AllocateIndex();
    // AllocateRow may add a chunk to `from` only when from == to; the source row stays put.
    auto [c, row] = AllocateRow(to);
    // Looked up again because AllocateIndex may have grown the records and left `src` dangling.
    const Record& s = _records[prefab.Index];
    Record& rec = _records[index];
    rec.chunk = c;
    rec.row = row;
    Entity e{index, rec.version};
    c->Entities()[row] = e;
    for (size_t col = 0; col < to->types.size(); ++col) {
        const ComponentInfo& info = InfoOf(to->types[col]);
        if (info.kind == ComponentKind::Tag) continue;
        // Always found, since the target's types are those of the template with some taken out.
        int srcCol = from->Column(to->types[col]);
        // The type's own copy function clones managed objects and buffer storage, so template and
        // copy never share an owned allocation.
        info.copy(to->Slot(c, int(col), row), from->Slot(s.chunk, srcCol, s.row));
    }
    ++_liveCount;
    return e;
}

void EntityManager::Instantiate(Entity prefab, int count, std::vector<Entity>& out) {
    ECS_STRUCTURAL_CHANGE_GUARD(*this);
    out.reserve(out.size() + size_t(std::max(count, 0)));
    if (!Exists(prefab)) {
        // Logged once for the batch; callers index the output by position, so every place
        // still gets a (Null) handle.
        Engine::Log::Error("Instantiate: the template entity does not exist", "Ecs");
        out.insert(out.end(), size_t(std::max(count, 0)), Entity::Null());
        return;
    }
    for (int i = 0; i < count; ++i) out.push_back(Instantiate(prefab));
}

std::vector<ComponentTypeId> EntityManager::GetComponentTypes(Entity e) const {
    const Record* r = Alive(e);
    // Returns a copy in ascending id order, and an empty list for a dead entity.
    return r ? r->chunk->archetype->types : std::vector<ComponentTypeId>{};
}

// ------------------------------------------------------------------ components

bool EntityManager::HasComponent(Entity e, ComponentTypeId type) const {
    const Record* r = Alive(e);
    return r && r->chunk->archetype->Has(type);
}

// `to` must differ from the current archetype. Otherwise FreeRow could shift the new row into the
// old place, and the final writes would record a row that is no longer there.
void EntityManager::MoveEntity(Entity e, Archetype* to) {
    Record& rec = _records[e.Index];
    Chunk* oldChunk = rec.chunk;
    uint32_t oldRow = rec.row;
    Archetype* from = oldChunk->archetype;
    auto [c, row] = AllocateRow(to);
    c->Entities()[row] = e;
    for (size_t col = 0; col < to->types.size(); ++col) {
        const ComponentInfo& info = InfoOf(to->types[col]);
        int srcCol = from->Column(to->types[col]);
        void* dst = to->Slot(c, int(col), row);
        if (srcCol >= 0) {
            // Components in both archetypes are moved as raw bytes, so managed objects and buffers
            // change rows without being cloned.
            if (info.size) std::memcpy(dst, from->Slot(oldChunk, srcCol, oldRow), info.size);
        } else if (info.construct) {
            info.construct(dst);
        }
    }
    // Components the target lacks have nowhere to go and are destroyed here, as the old row is
    // then dropped without destroying anything.
    for (uint16_t col : from->nontrivialColumns) {
        if (!to->Has(from->types[col]))
            InfoOf(from->types[col]).destroy(from->Slot(oldChunk, col, oldRow));
    }
    // The moved-out slots are now owned by the new row; drop the old row without destroying.
    FreeRow(oldChunk, oldRow, false);
    rec.chunk = c;
    rec.row = row;
}

// True means the entity has the component afterwards. A new one starts with its default value; one
// already present keeps its value and the entity stays where it is.
bool EntityManager::AddComponent(Entity e, ComponentTypeId type) {
    ECS_STRUCTURAL_CHANGE_GUARD(*this);
    CompleteAllJobs();
    const Record* r = Alive(e);
    if (!r) {
        Engine::Log::Error("AddComponent: the entity does not exist", "Ecs");
        return false;
    }
    Archetype* from = r->chunk->archetype;
    if (from->Has(type)) return true;
    MoveEntity(e, WithType(from, type));
    return true;
}

// True only if the component was there and has been removed; a component the entity lacks returns
// false without a log entry.
bool EntityManager::RemoveComponent(Entity e, ComponentTypeId type) {
    ECS_STRUCTURAL_CHANGE_GUARD(*this);
    CompleteAllJobs();
    const Record* r = Alive(e);
    if (!r) {
        Detail::LogMisuse("RemoveComponent", "the entity does not exist");
        return false;
    }
    Archetype* from = r->chunk->archetype;
    if (!from->Has(type)) return false;
    MoveEntity(e, WithoutType(from, type));
    return true;
}

void* EntityManager::GetComponentSlot(Entity e, ComponentTypeId type, bool write) {
    const Record* r = Alive(e);
    if (!r) {
        Engine::Log::Error(
            std::string("GetComponent: the entity does not exist (") + InfoOf(type).name + ")",
            "Ecs");
        return nullptr;
    }
    Archetype* a = r->chunk->archetype;
    int col = a->Column(type);
    // Tags are reported as missing here too, since there is no slot to point at.
    if (col < 0 || a->sizes[size_t(col)] == 0) {
        Detail::LogMissing("GetComponent", e, type);
        return nullptr;
    }
    // Waits only once the slot is known to exist, so a failed lookup stalls no jobs. A read waits
    // for the writer, a write for the readers as well.
    CompleteFor(type, write);
    return a->Slot(r->chunk, col, r->row);
}

// ------------------------------------------------------------------ queries

Detail::QueryData* EntityManager::FindQuery(std::span<const ComponentAccess> all,
                                            std::span<const ComponentTypeId> none,
                                            bool includePrefab) const {
    for (const auto& q : _queries) {
        const EntityQueryDesc& d = q->desc;
        // Order and read-only flags count: the same types listed in another order make a separate
        // cached query. The size test comes first so the loop below can index both lists.
        if (d.IncludePrefab != includePrefab || d.All.size() != all.size() ||
            !std::equal(d.None.begin(), d.None.end(), none.begin(), none.end()))
            continue;
        bool same = true;
        for (size_t i = 0; i < d.All.size() && same; ++i)
            same = d.All[i].type == all[i].type && d.All[i].readOnly == all[i].readOnly;
        if (same) return q.get();
    }
    return nullptr;
}

EntityQuery EntityManager::CreateEntityQuery(std::initializer_list<ComponentAccess> all,
                                             std::initializer_list<ComponentTypeId> none) {
    // Systems look their queries up every frame: find the cached one before building anything.
    if (Detail::QueryData* q = FindQuery(all, none, false)) return EntityQuery(this, q);
    return CreateEntityQuery(EntityQueryDesc{all, none, false});
}

EntityQuery EntityManager::CreateEntityQuery(const EntityQueryDesc& desc) {
    if (Detail::QueryData* q = FindQuery(desc.All, desc.None, desc.IncludePrefab))
        return EntityQuery(this, q);
    auto q = std::make_unique<Detail::QueryData>();
    q->desc = desc;
    // The handle points at the heap object, which stays put when the pointer moves into the list
    // and when the list grows.
    EntityQuery handle(this, q.get());
    _queries.push_back(std::move(q));
    return handle;
}

// Tests each archetype once per query, which works because an archetype's type set never changes
// and the list only grows. With 10 seen and 12 existing, only numbers 10 and 11 are tested.
void EntityManager::UpdateMatches(Detail::QueryData& q) {
    for (; q.archetypesSeen < _archetypes.size(); ++q.archetypesSeen) {
        Archetype* a = _archetypes[q.archetypesSeen].get();
        if (a->isPrefab && !q.desc.IncludePrefab) continue;
        bool ok = true;
        for (const auto& acc : q.desc.All) ok = ok && a->Has(acc.type);
        for (ComponentTypeId t : q.desc.None) ok = ok && !a->Has(t);
        if (ok) q.matched.push_back(a);
    }
}

bool EntityManager::CheckQuery(const EntityQuery& query, const char* operation) const {
    if (!query.IsValid()) {
        Detail::LogMisuse(operation, "the query is invalid");
        return false;
    }
    // The matched list of a foreign query names the other manager's archetypes, whose entities
    // have no records here.
    if (query.Manager() != this) {
        Detail::LogMisuse(operation, "the query belongs to another entity manager");
        return false;
    }
    return true;
}

const EntityQueryDesc& EntityQuery::Desc() const {
    static const EntityQueryDesc kNone;
    return _data ? _data->desc : kNone;
}

int EntityQuery::CalculateEntityCount() const {
    if (!_data) return 0;
    _manager->UpdateMatches(*_data);
    size_t n = 0;
    // Adds up archetype totals without visiting chunks, so the cost grows with matched archetypes,
    // not entities.
    for (Archetype* a : _data->matched) n += a->entityCount;
    return int(n);
}

std::vector<Chunk*> EntityQuery::Chunks() const {
    std::vector<Chunk*> out;
    if (_data) ForEachMatchedChunk([&](Chunk* c) { out.push_back(c); });
    return out;
}

std::vector<Entity> EntityQuery::ToEntityArray() const {
    std::vector<Entity> out;
    ToEntityArray(out);
    return out;
}

void EntityQuery::ToEntityArray(std::vector<Entity>& out) const {
    // Clearing keeps the capacity, so a caller that passes the same vector repeatedly avoids new
    // allocations.
    out.clear();
    if (!_data) return;
    out.reserve(size_t(CalculateEntityCount()));
    ForEachMatchedChunk(
        [&](Chunk* c) { out.insert(out.end(), c->Entities(), c->Entities() + c->count); });
}

bool EntityQuery::TryGetSingletonEntity(Entity& out) const {
    out = Entity::Null();
    // `out` stays Null unless exactly one entity matches. FreeRow releases emptied chunks at once,
    // so the one matching entity sits in row 0 of its chunk.
    if (CalculateEntityCount() != 1) return false;
    ForEachMatchedChunk([&](Chunk* c) {
        if (out.IsNull()) out = c->Entities()[0];
    });
    return true;
}

// ------------------------------------------------------------------ job tracking

#if WASH_DEBUG_CHECKS
void EntityManager::CheckStructuralChange(const char* function, const char* file, int line) const {
    // Structural changes move rows and release chunks, which would leave job bodies and running
    // iterations with stale pointers.
    if (!Engine::MainThread::IsCurrent())
        Engine::Debug::FailCheck("structural change off the main thread", function, file, line);
    if (Detail::t_jobBodies > 0)
        Engine::Debug::FailCheck(
            "structural change inside a job body (record it in a command "
            "buffer)",
            function, file, line);
    if (_iterations > 0)
        Engine::Debug::FailCheck("structural change while an iteration over the chunks runs",
                                 function, file, line);
}
#endif

void EntityManager::CompleteAllJobs() {
    // Structural changes call this every time; with nothing in flight it costs two loads.
    if (_trackedTypes.empty() && !_jobs.HasOutstanding()) return;
    _jobs.CompleteAll();
    // Clears only types that have had jobs, not the whole table. The `tracked` flag mirrors
    // membership in this list, so both must be reset together.
    for (ComponentTypeId type : _trackedTypes) {
        _typeJobs[type].writer = {};
        _typeJobs[type].readers.clear();
        _typeJobs[type].tracked = false;
    }
    _trackedTypes.clear();
}

// A reader waits for the type's last writer; a writer also waits for the readers since then. Two
// read-only queries on one type can therefore run side by side.
JobHandle EntityManager::GetDependency(const Detail::QueryData& q) const {
    // Usually nothing or one job is in the way: collect on the stack, join only when needed.
    constexpr size_t kInline = 8;
    JobHandle inlineDeps[kInline];
    size_t n = 0;
    std::vector<JobHandle> more;
    auto add = [&](const JobHandle& h) {
        if (h.IsCompleted()) return;
        if (n < kInline)
            inlineDeps[n++] = h;
        else
            more.push_back(h);
    };
    for (const auto& acc : q.desc.All) {
        const TypeJobs& t = _typeJobs[acc.type];
        add(t.writer);
        if (!acc.readOnly)
            for (const JobHandle& r : t.readers) add(r);
    }
    if (more.empty())
        return JobHandle::CombineDependencies(std::span<const JobHandle>(inlineDeps, n));
    // Reached only when more than eight jobs are pending; the eight on the stack then join the
    // rest in one list.
    more.insert(more.begin(), inlineDeps, inlineDeps + n);
    return JobHandle::CombineDependencies(more);
}

// `job` must already depend on what GetDependency returned for this query: a new writer replaces
// the earlier writer and readers, and waiting for it has to cover them too.
void EntityManager::AddDependency(const Detail::QueryData& q, const JobHandle& job) {
    if (job.IsCompleted()) return;
    for (const auto& acc : q.desc.All) {
        TypeJobs& t = _typeJobs[acc.type];
        if (!t.tracked) {
            t.tracked = true;
            _trackedTypes.push_back(acc.type);
        }
        if (acc.readOnly) {
            // Finished readers are dropped on each addition, so the list does not keep growing
            // while a type is only read.
            std::erase_if(t.readers, [](const JobHandle& h) { return h.IsCompleted(); });
            t.readers.push_back(job);
        } else {
            t.writer = job;
            t.readers.clear();
        }
    }
}

void EntityManager::CompleteFor(ComponentTypeId type, bool write) {
    TypeJobs& t = _typeJobs[type];
    t.writer.Complete();
    t.writer = {};
    // Readers do not conflict with a main-thread read, so they keep running and stay listed for
    // the next write.
    if (write) {
        for (JobHandle& r : t.readers) r.Complete();
        t.readers.clear();
    }
}

void EntityManager::CompleteFor(const Detail::QueryData& q) {
    // Each type is waited for by its own access, so components the query only reads do not hold it
    // up behind other readers.
    for (const auto& acc : q.desc.All) CompleteFor(acc.type, !acc.readOnly);
}

}  // namespace Ecs
