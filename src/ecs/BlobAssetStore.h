#pragma once
// Persistent records that components refer to (a component holds a BlobAssetReference, a plain
// pointer). The store owns the memory; records are never moved or freed before the store goes.
// An empty reference reads as a default record (logged); writes through it go nowhere.

#include <memory>
#include <vector>

#include "ecs/Misuse.h"

namespace Ecs {

template <class T>
struct BlobAssetReference {
    T* ptr = nullptr;
    bool IsCreated() const { return ptr != nullptr; }
    T& Value() const {
        if (ptr) [[likely]]
            return *ptr;
        Detail::LogMisuse("BlobAssetReference::Value", "the reference is empty");
        return Detail::Discarded<T>();
    }
};

class BlobAssetStore {
public:
    template <class T>
    BlobAssetReference<T> Create(const T& value) {
        static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
        auto block = std::make_unique<Block<T>>();
        block->value = value;
        T* p = &block->value;
        _blocks.push_back(std::move(block));
        return {p};
    }
    size_t Count() const { return _blocks.size(); }

private:
    struct BlockBase {
        virtual ~BlockBase() = default;
    };
    template <class T>
    struct Block : BlockBase {
        T value{};
    };
    std::vector<std::unique_ptr<BlockBase>> _blocks;
};

}  // namespace Ecs
