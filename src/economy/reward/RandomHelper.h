#pragma once
// Two list operations on fresh random numbers: a shuffle of ints, and a weighted pick of some
// items. Each call seeds its own pseudo-random generator from four bytes of the platform's
// cryptographic source (read as a little-endian signed 32-bit number), so calls share no state
// and need no lock. Tests hand in their own seed source to fix the outcome.
//
//     std::optional<std::vector<int32_t>> order = RandomHelper::GetRandomList(&ids);
//     auto two = RandomHelper::GetRandomList(&skins, 2);   // items with a Weight
//
// Cost: one seed read (a system call) and one sort of the list per call.

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <functional>
#include <numeric>
#include <optional>
#include <random>
#include <vector>

// An item that a weighted pick can take: the higher its weight, the likelier it comes first.
class IRandomObject {
public:
    virtual ~IRandomObject() = default;
    virtual int32_t Weight() const = 0;
    virtual void SetWeight(int32_t value) = 0;
};

template <class T>
concept RandomWeighted = requires(const T& item) {
    { item.Weight() } -> std::convertible_to<int32_t>;
};

class RandomHelper {
public:
    // Where a call takes its seed from. Empty: the platform's cryptographic source.
    using SeedSource = std::function<int32_t()>;

    RandomHelper() = delete;

    // Four bytes of the cryptographic source as a little-endian signed number. Should the
    // source fail (logged), a seed from the standard library's device is used instead.
    static int32_t CryptoSeed();

    // A shuffled copy: none for none, the (empty) list itself when empty. Position k gets the key
    // r + 2 with r uniform in [0, 2n); positions are ordered by key, largest first (ties keep
    // their order).
    static std::optional<std::vector<int32_t>> GetRandomList(const std::vector<int32_t>* list,
                                                             const SeedSource& seed = {});

    // `count` items picked by weight: none for none; the list itself when count <= 0 or count >=
    // its length. Otherwise each item gets the key Weight + r + 1 with r uniform in [0, total),
    // total being the sum of (Weight + 1) over the list; the `count` items with the largest keys
    // come back, largest first. A total below 1 (only negative weights make one) draws r = 0.
    template <RandomWeighted T>
    static std::optional<std::vector<T>> GetRandomList(const std::vector<T>* list, int32_t count,
                                                       const SeedSource& seed = {}) {
        if (!list) return std::nullopt;
        if (count <= 0 || static_cast<size_t>(count) >= list->size()) return *list;
        int64_t total = 0;
        for (const T& item : *list) total += static_cast<int64_t>(item.Weight()) + 1;
        std::mt19937 rng = Generator(seed);
        std::uniform_int_distribution<int64_t> draw(0, std::max<int64_t>(total, 1) - 1);
        std::vector<int64_t> keys(list->size());
        for (size_t i = 0; i < list->size(); ++i)
            keys[i] = static_cast<int64_t>((*list)[i].Weight()) + draw(rng) + 1;
        std::vector<size_t> order = ByKeyDescending(keys);
        std::vector<T> out;
        out.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) out.push_back((*list)[order[static_cast<size_t>(i)]]);
        return out;
    }

private:
    static std::mt19937 Generator(const SeedSource& seed);
    static std::vector<size_t> ByKeyDescending(const std::vector<int64_t>& keys);
};
