/*
 * Turns a store's value map into JSON text and back, and writes such a map into a live store.
 * Parsing builds a complete map before anything is returned, so one bad entry rejects the whole
 * text and no store has been touched by then. Restoring is a separate step that takes the parsed
 * map and goes through the store's ordinary setters inside one group.
 */
#include "engine/settings/StoreSnapshot.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/log/Log.h"

namespace Engine {

namespace {

std::string Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // The loop variable is unsigned because a plain char may be signed: byte 0xe9 would then be
    // negative and index before the table. As written it gives 14 and 9, so "e9".
    for (unsigned char c : bytes) {
        out.push_back(kDigits[c >> 4]);
        out.push_back(kDigits[c & 15]);
    }
    return out;
}

// Uppercase digits give -1 on purpose or not alike, so each byte string has just one accepted
// spelling and two different JSON keys cannot decode to the same store key.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::string> Unhex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    return out;
}

std::optional<SettingsStore::Values> Fail(const std::string& why) {
    Log::Error("Settings store snapshot ignored: " + why);
    return std::nullopt;
}

}  // namespace

std::string StoreSnapshotText(const SettingsStore::Values& values) {
    nlohmann::json ints = nlohmann::json::object(), strings = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        if (const int32_t* n = std::get_if<int32_t>(&value))
            ints[Hex(key)] = *n;
        else
            strings[Hex(key)] = Hex(std::get<std::string>(value));
    }
    return nlohmann::json{{"ints", std::move(ints)}, {"strings", std::move(strings)}}.dump();
}

std::optional<SettingsStore::Values> ParseStoreSnapshot(std::string_view text) {
    // With exceptions turned off, malformed text comes back as a discarded value, which must be
    // tested before any other use.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return Fail("not JSON");
    // The contains() tests must come first, since operator[] on a const JSON object requires the
    // key to exist.
    if (!j.is_object() || !j.contains("ints") || !j.contains("strings") || !j["ints"].is_object() ||
        !j["strings"].is_object())
        return Fail("not an object of \"ints\" and \"strings\"");
    SettingsStore::Values values;
    for (const auto& [hexKey, n] : j["ints"].items()) {
        const std::optional<std::string> key = Unhex(hexKey);
        if (!key) return Fail("a key is not hex (\"" + hexKey + "\")");
        // A number with a fraction or exponent, or one too big for 64 bits, is held as a float and
        // stops here.
        if (!n.is_number_integer()) return Fail("the int of a key is not a whole number");
        // Unsigned JSON numbers above 2^63 read as negative through get<int64_t>: range-check
        // the unsigned ones apart.
        if (n.is_number_unsigned()
                ? n.get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max())
                : n.get<int64_t>() < std::numeric_limits<int32_t>::min())
            return Fail("an int is outside 32 bits");
        values[*key] = static_cast<int32_t>(n.get<int64_t>());
    }
    for (const auto& [hexKey, hexValue] : j["strings"].items()) {
        const std::optional<std::string> key = Unhex(hexKey);
        if (!key) return Fail("a key is not hex (\"" + hexKey + "\")");
        if (!hexValue.is_string()) return Fail("a string value is not text");
        std::optional<std::string> value = Unhex(hexValue.get<std::string>());
        if (!value) return Fail("a string value is not hex");
        // The store keeps one value per key, so without this test the string would silently
        // replace the int read above.
        if (values.count(*key)) return Fail("a key holds both an int and a string");
        values[*key] = SettingsStore::Value(std::in_place_type<std::string>, std::move(*value));
    }
    return values;
}

void RestoreStoreSnapshot(SettingsStore& store, const SettingsStore::Values& values) {
    // Declared first so that it outlives every delete and set below; its destructor ends the
    // group. If the caller already has a group open, this one joins it and the commit waits for
    // the outer scope.
    SettingsStore::Transaction group(store);
    std::vector<std::string> gone;
    for (const auto& entry : store.AllValues())
        if (!values.count(entry.first)) gone.push_back(entry.first);
    for (const std::string& key : gone) store.DeleteKey(key);
    for (const auto& [key, value] : values) {
        if (const int32_t* n = std::get_if<int32_t>(&value))
            store.SetInt(key, *n);
        else
            store.SetString(key, std::get<std::string>(value));
    }
}

}  // namespace Engine
