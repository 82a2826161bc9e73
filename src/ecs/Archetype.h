#pragma once
// Storage of entities by archetype (their exact set of component types).
//
// An archetype keeps its entities in chunks: fixed-size blocks that hold, for up to `capacity`
// entities, one contiguous array per component type (plus the array of entity handles). A job
// over a query walks chunks and streams each array it needs; an entity sits at the same row in
// every array of its chunk. Removal moves the chunk's last row into the hole, so arrays stay
// dense. Every slot is trivially relocatable (value bytes, an owning pointer, a buffer header),
// which lets rows move with memcpy.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "ecs/ComponentType.h"
#include "ecs/Entity.h"

namespace Ecs {

struct Archetype;

// Bytes of one chunk. Each array of a chunk is one sequential stream for a job, and the run
// length decides how close a job comes to a flat loop: streams of a few KiB end before the
// hardware prefetcher is up to speed (16 KiB chunks cost a 1,000,000-piece motion job twice a flat
// loop's time), 128 KiB chunks (1,700 to 2,200 dirt pieces) still cost it a third more on one core,
// 1 MiB chunks (14,000 to 17,000) come within a few per cent. So an archetype starts with 128 KiB
// chunks, which small archetypes never leave (the event records, the single entities), and takes
// 1 MiB chunks once it holds more than kLargeChunkBytes of rows. Both sizes are pooled.
inline constexpr size_t kChunkBytes = 128 * 1024;
inline constexpr size_t kLargeChunkBytes = 1024 * 1024;

// Where each array of a chunk of one size starts.
struct ChunkLayout {
    uint32_t capacity = 0;          // rows
    size_t bytes = 0;               // of the chunk's memory block
    std::vector<uint32_t> offsets;  // per column: byte offset of its array
};

struct Chunk {
    Archetype* archetype = nullptr;
    const ChunkLayout* layout = nullptr;  // one of the archetype's layouts
    std::byte* data = nullptr;
    uint32_t count = 0;
    uint32_t capacity = 0;
    uint32_t listIndex = 0;    // position in archetype->chunks
    bool inSpaceList = false;  // listed in archetype->withSpace

    Entity* Entities() { return reinterpret_cast<Entity*>(data); }
    const Entity* Entities() const { return reinterpret_cast<const Entity*>(data); }
};

struct Archetype {
    std::vector<ComponentTypeId> types;       // sorted, unique
    std::vector<uint32_t> sizes;              // per column: bytes per slot (0 for tags)
    std::vector<int16_t> columnOf;            // type id -> column, -1 when absent (dense table)
    std::vector<uint16_t> nontrivialColumns;  // columns whose slots need destroy()
    ChunkLayout small, large;                 // chunks of kChunkBytes and of kLargeChunkBytes
    uint32_t rowBytes = 0;                    // of one entity over all arrays
    bool isPrefab = false;
    size_t entityCount = 0;
    std::vector<Chunk*> chunks;
    std::vector<Chunk*> withSpace;
    std::unordered_map<ComponentTypeId, Archetype*> addEdge, removeEdge;

    int Column(ComponentTypeId t) const { return t < columnOf.size() ? columnOf[t] : -1; }
    bool Has(ComponentTypeId t) const { return Column(t) >= 0; }
    void* Slot(Chunk* c, int column, uint32_t row) const {
        return c->data + c->layout->offsets[size_t(column)] + size_t(row) * sizes[size_t(column)];
    }
};

}  // namespace Ecs
