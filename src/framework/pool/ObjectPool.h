#pragma once
// A process-wide store of recycled plain objects, one stack per type. Every operation takes the
// pool's lock, so any thread may use it.
//
//     std::unique_ptr<AdButtonRecord> r = Extend::Pool::ObjectPool::Spawn<AdButtonRecord>();
//     ...
//     Extend::Pool::ObjectPool::Recycle(std::move(r));
//
// Ownership moves with the object: Spawn hands it to the caller, Recycle takes it back. Recycled
// objects come back exactly as they were given: the caller resets them.

#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Extend::Pool {

class ObjectPool {
public:
    ObjectPool() = delete;

    // The last recycled T, or a new T from its parameterless constructor.
    template <class T>
    static std::unique_ptr<T> Spawn() {
        {
            std::lock_guard<std::mutex> lock(LockObject());
            if (auto* stack = FindStack<T>(); stack && !stack->items.empty()) {
                std::unique_ptr<T> object = std::move(stack->items.back());
                stack->items.pop_back();
                return object;
            }
        }
        return std::make_unique<T>();
    }

    // Keeps `obj` for the next Spawn of T; null is ignored.
    template <class T>
    static void Recycle(std::unique_ptr<T> obj) {
        if (!obj) return;
        std::lock_guard<std::mutex> lock(LockObject());
        auto& slot = Stacks()[std::type_index(typeid(T))];
        if (!slot) slot = std::make_unique<Stack<T>>();
        static_cast<Stack<T>*>(slot.get())->items.push_back(std::move(obj));
    }

    // Drops every stack and the objects on it.
    static void Clear();

private:
    struct StackBase {
        virtual ~StackBase() = default;
    };
    template <class T>
    struct Stack : StackBase {
        std::vector<std::unique_ptr<T>> items;
    };

    static std::mutex& LockObject();
    static std::unordered_map<std::type_index, std::unique_ptr<StackBase>>& Stacks();

    template <class T>
    static Stack<T>* FindStack() {
        auto& stacks = Stacks();
        auto it = stacks.find(std::type_index(typeid(T)));
        return it == stacks.end() ? nullptr : static_cast<Stack<T>*>(it->second.get());
    }
};

}  // namespace Extend::Pool
