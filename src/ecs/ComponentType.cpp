#include "ecs/ComponentType.h"

#include <array>
#include <cassert>
#include <cstdlib>
#include <mutex>

namespace Ecs::Detail {
namespace {

// Append-only: an id, once published through `count`, names a slot that never changes again,
// so readers need no lock.
struct TypeTable {
    std::array<ComponentInfo, kMaxComponentTypes> infos;
    std::atomic<uint32_t> count{0};
    std::mutex writeMutex;
};

TypeTable& Table() {
    static TypeTable table;
    return table;
}

}  // namespace

ComponentTypeId RegisterType(const ComponentInfo& info) {
    TypeTable& table = Table();
    std::lock_guard lock(table.writeMutex);
    uint32_t n = table.count.load(std::memory_order_relaxed);
    // Each type registers once (a function-local static in TypeOf), so no lookup is needed.
    if (n >= kMaxComponentTypes) std::abort();
    table.infos[n] = info;
    table.count.store(n + 1, std::memory_order_release);
    return static_cast<ComponentTypeId>(n);
}

const ComponentInfo& InfoOf(ComponentTypeId id) {
    TypeTable& table = Table();
    assert(id < table.count.load(std::memory_order_acquire));
    return table.infos[id];
}

void* AllocateBuffer(size_t bytes) {
    // 16-byte alignment covers every float vector element type a buffer holds.
    return bytes ? std::aligned_alloc(16, (bytes + 15) & ~size_t(15)) : nullptr;
}

void FreeBuffer(void* p) {
    std::free(p);
}

}  // namespace Ecs::Detail
