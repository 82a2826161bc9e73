/*
 * Supplies the seeding, the generator and the index ordering that both list operations share, and
 * the int shuffle itself, which sorts positions by random keys instead of swapping elements.
 */
#include "economy/reward/RandomHelper.h"

#include <array>
#include <cstddef>

#include "engine/platform/CryptoRandom.h"

int32_t RandomHelper::CryptoSeed() {
    std::array<std::byte, 4> bytes{};
    if (!Engine::CryptoRandomBytes(bytes)) {
        std::random_device device;
        return static_cast<int32_t>(device());
    }
    // Each byte is widened to unsigned before its shift, so the top byte cannot run into a sign
    // bit; bytes 1, 2, 3, 4 give 0x04030201.
    const uint32_t value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                           static_cast<uint32_t>(bytes[2]) << 16 |
                           static_cast<uint32_t>(bytes[3]) << 24;
    return static_cast<int32_t>(value);
}

std::mt19937 RandomHelper::Generator(const SeedSource& seed) {
    const int32_t value = seed ? seed() : CryptoSeed();
    return std::mt19937(static_cast<uint32_t>(value));
}

// Returns positions, not keys: {3, 7, 3} gives 1, 0, 2.
std::vector<size_t> RandomHelper::ByKeyDescending(const std::vector<int64_t>& keys) {
    std::vector<size_t> order(keys.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&keys](size_t a, size_t b) { return keys[a] > keys[b]; });
    return order;
}

std::optional<std::vector<int32_t>> RandomHelper::GetRandomList(const std::vector<int32_t>* list,
                                                                const SeedSource& seed) {
    if (!list) return std::nullopt;
    // An empty list must leave here, as n = 0 would give the distribution the invalid range 0 to
    // -1.
    if (list->empty()) return *list;
    const int64_t n = static_cast<int64_t>(list->size());
    std::mt19937 rng = Generator(seed);
    // Three items draw from 0 to 5, so their keys lie between 2 and 7 and can tie.
    std::uniform_int_distribution<int64_t> draw(0, 2 * n - 1);
    std::vector<int64_t> keys(list->size());
    for (int64_t& key : keys) key = draw(rng) + 2;
    std::vector<int32_t> out;
    out.reserve(list->size());
    for (size_t i : ByKeyDescending(keys)) out.push_back((*list)[i]);
    return out;
}
