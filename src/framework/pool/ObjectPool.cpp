#include "framework/pool/ObjectPool.h"

namespace Extend::Pool {

std::mutex& ObjectPool::LockObject() {
    static auto* lock = new std::mutex();  // never destroyed: pools may be used during exit
    return *lock;
}

std::unordered_map<std::type_index, std::unique_ptr<ObjectPool::StackBase>>& ObjectPool::Stacks() {
    static auto* stacks = new std::unordered_map<std::type_index, std::unique_ptr<StackBase>>();
    return *stacks;
}

void ObjectPool::Clear() {
    std::unordered_map<std::type_index, std::unique_ptr<StackBase>> dropped;
    {
        std::lock_guard<std::mutex> lock(LockObject());
        dropped.swap(Stacks());
    }
    // Freed outside the lock: an object's destructor may itself use the pool.
}

}  // namespace Extend::Pool
