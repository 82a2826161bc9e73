#pragma once
// Loads a config table from its resource "Config/{0}" ({0} = the table's class name).
//
// Stored form (documented for content authors in assets/Resources/Config/README.md): one JSON
// object per table with the records as an array "m_Datas" in stored order; the level tables may
// also carry "MinID" and "LvCount", which default to the values of a new table.
//
// A table that is missing or malformed is a packaging error: one error line names the resource
// and what is wrong, and the caller gets an empty table (lookups miss) instead of a crash. There
// is no fallback table.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Config/GunSkinData.h"
#include "Config/LevelData.h"
#include "engine/log/Log.h"

namespace Assets::Config::ConfigLoadTool {

// Where table texts come from: resource path in, text out (nothing when missing).
using TextSource = std::function<std::optional<std::string>(std::string_view path)>;

// The game's source: the resource store. The one place a table is read from packaged resources.
std::optional<std::string> LoadResourceText(std::string_view path);

// "Config/LevelDataConfig" for "Assets.Config.LevelDataConfig": the part after the last '.'.
std::string TablePath(std::string_view fullTypeName);

// Fill `out` (a new table) from a stored text; false and one logged error when malformed, in
// which case `out` may hold part of the records and must be discarded. `path` names the resource
// in the error line.
bool ParseTable(std::string_view text, std::string_view path, LevelDataConfig& out);
bool ParseTable(std::string_view text, std::string_view path, ChaLvDataConfig& out);
bool ParseTable(std::string_view text, std::string_view path, GunSkinDataConfig& out);

// Reads, parses and completes (DeserializeDataMember) table C. Never fails: a missing or
// malformed table is logged and comes back empty (and completed, like a new table).
template <typename C>
C LoadConfig(const TextSource& source) {
    const std::string path = TablePath(C::FullTypeName);
    C table;
    if (std::optional<std::string> text = source ? source(path) : std::nullopt) {
        if (!ParseTable(*text, path, table)) table = C{};
    } else {
        Engine::Log::Error("Config table " + path + " is missing: no such resource", "Config");
    }
    table.DeserializeDataMember();
    return table;
}

template <typename C>
C LoadConfig() {
    return LoadConfig<C>(&LoadResourceText);
}

}  // namespace Assets::Config::ConfigLoadTool
