/*
 * Loads the id-to-text and id-to-sprite-path tables from JSON and answers lookups from them. Each
 * load method asks a text source for its table, has ParseItems reduce the JSON to its valid items,
 * and moves those into the hash map its getter reads. Getters never load anything themselves, so
 * Initialize has to run first. The source is a parameter, so tables can also come from somewhere
 * other than the resource store.
 */
#include "LocalizationTool/LocalizeManager.h"

#include <nlohmann/json.hpp>

#include <limits>

#include "LocalizationTool/LocalizeConst.h"
#include "LocalizationTool/LocalizeLog.h"
#include "engine/log/Log.h"

namespace LocalizationTool {
namespace {

using nlohmann::json;

// Reads the array `arrayName` of {"ID": int, "Content": text} items. A malformed file gives no
// items; a malformed item is reported and skipped, so one slip does not blank every text.
template <typename Item>
std::vector<Item> ParseItems(std::string_view text, std::string_view path, const char* arrayName) {
    std::vector<Item> items;
    // With exceptions off, a syntax error yields a discarded value, which the next check catches.
    const json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_object()) {
        LocalizeLog::LogError(std::string(path) + " is not a JSON object");
        return items;
    }
    auto array = root.find(arrayName);
    if (array == root.end() || !array->is_array()) {
        LocalizeLog::LogError(std::string(path) + ": \"" + arrayName + "\" must be an array");
        return items;
    }
    for (size_t i = 0; i < array->size(); ++i) {
        const json& entry = (*array)[i];
        // The contains() tests must come first: operator[] on a const json object requires the key
        // to exist.
        const bool ok = entry.is_object() && entry.contains("ID") &&
                        entry["ID"].is_number_integer() && entry.contains("Content") &&
                        entry["Content"].is_string();
        // Large unsigned values are refused before the signed comparison, since
        // 18446744073709551615 read as int64_t would become -1 and pass as in range.
        const bool inRange = ok &&
                             !(entry["ID"].is_number_unsigned() &&
                               entry["ID"].get<uint64_t>() > std::numeric_limits<int32_t>::max()) &&
                             entry["ID"].get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                             entry["ID"].get<int64_t>() <= std::numeric_limits<int32_t>::max();
        if (!inRange) {
            LocalizeLog::LogError(std::string(path) + ": item " + std::to_string(i) +
                                  " needs an \"ID\" (32-bit whole number) and a \"Content\" "
                                  "(text); skipped");
            continue;
        }
        items.push_back(Item{entry["ID"].get<int32_t>(), entry["Content"].get<std::string>()});
    }
    return items;
}

}  // namespace

LocalizeManager& LocalizeManager::Instance() {
    static LocalizeManager instance;
    return instance;
}

void LocalizeManager::Initialize() {
    Initialize(&LoadResourceText);
    InstallUiTextLookup();
}

// Leaves the UI toolkit's lookup alone; only the overload without a source installs it.
void LocalizeManager::Initialize(const TextSource& source) {
    LoadTextConfig(source);
    LoadSpriteConfig(source);
}

void LocalizeManager::LoadTextConfig(const TextSource& source) {
    // Cleared before the source is asked, so a missing table leaves no entries from an earlier
    // load.
    _textConfig.clear();
    const std::string_view path = LocalizeConst::TextConfigPath_Runtime;
    std::optional<std::string> text = source ? source(path) : std::nullopt;
    if (!text) return;
    // The loop's reference to the member keeps the whole temporary table alive, so moving out of
    // its items is valid.
    for (auto& item : ParseTextConfigAsset(*text, path).textConfigAssetItems) {
        _textConfig.try_emplace(item.ID, std::move(item.Content));  // the first entry of an id wins
    }
}

void LocalizeManager::LoadSpriteConfig(const TextSource& source) {
    _spriteConfig.clear();
    const std::string_view path = LocalizeConst::SpriteConfigPath_Runtime;
    std::optional<std::string> text = source ? source(path) : std::nullopt;
    if (!text) return;
    for (auto& item : ParseSpriteConfigAsset(*text, path).spriteConfigAssetItems) {
        _spriteConfig.try_emplace(item.ID, std::move(item.Content));
    }
}

const std::string& LocalizeManager::GetTextContent(int32_t id) const {
    // Static because a reference is returned, and it must outlive the call. A found text's
    // reference lasts only until the table is loaded again.
    static const std::string kEmpty;
    auto it = _textConfig.find(id);
    if (it == _textConfig.end()) {
        Engine::Log::Error("GetTextContent Error:No Such Item " + std::to_string(id));
        return kEmpty;
    }
    return it->second;
}

std::optional<std::string> LocalizeManager::GetSpriteContent(int32_t id) const {
    auto it = _spriteConfig.find(id);
    if (it == _spriteConfig.end()) {
        Engine::Log::Error("GetSpriteContent Error:No Such Item " + std::to_string(id));
        return std::nullopt;
    }
    return it->second;
}

TextConfigAsset LocalizeManager::ParseTextConfigAsset(std::string_view text,
                                                      std::string_view path) {
    // The array name must match the one WriteTextConfigAsset prints, or the table is logged as
    // malformed and comes back empty.
    return {ParseItems<TextConfigAssetItem>(text, path, "textConfigAssetItems")};
}

SpriteConfigAsset LocalizeManager::ParseSpriteConfigAsset(std::string_view text,
                                                          std::string_view path) {
    return {ParseItems<SpriteConfigAssetItem>(text, path, "spriteConfigAssetItems")};
}

}  // namespace LocalizationTool
