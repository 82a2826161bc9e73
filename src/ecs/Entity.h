#pragma once
// Entity handles. An entity is an (index, version) pair: the index names a slot of the entity
// manager, the version tells apart the successive entities that used that slot, so a handle kept
// after its entity was destroyed never reaches the slot's next occupant.

#include <cstdint>
#include <functional>

namespace Ecs {

struct Entity {
    uint32_t Index = 0;
    uint32_t Version = 0;

    // Slot 0 with version 0 is never alive: live versions start at 1.
    static constexpr Entity Null() { return {}; }
    constexpr bool IsNull() const { return Index == 0 && Version == 0; }
    constexpr bool operator==(const Entity&) const = default;
    constexpr bool operator<(const Entity& o) const {
        return Index != o.Index ? Index < o.Index : Version < o.Version;
    }
};

}  // namespace Ecs

template <>
struct std::hash<Ecs::Entity> {
    size_t operator()(const Ecs::Entity& e) const noexcept {
        return std::hash<uint64_t>{}((uint64_t(e.Version) << 32) | e.Index);
    }
};
