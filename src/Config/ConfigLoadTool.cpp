/*
 * Turns the JSON text of a config table into typed records and refuses fields that are missing,
 * mistyped or unknown. The public overloads choose the table and record types for one shared
 * template, which checks the outer shape, reads the table-level fields, then adds the records in
 * array order. A field reader does the checking and leaves the fault in a shared error string,
 * which the template logs with the path. Derived fields are not completed here; that is left to
 * DeserializeDataMember on the filled table.
 */
#include "Config/ConfigLoadTool.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <set>

#include "Config/ConfigConst.h"
#include "engine/log/Log.h"

namespace Assets::Config::ConfigLoadTool {
namespace {

using nlohmann::json;

constexpr std::string_view kTag = "Config";

// Reads the fields of one stored object, checking presence and type, and remembers which names
// it read so that unknown (usually misspelt) fields are reported instead of silently ignored.
class FieldReader {
public:
    // Keeps references to both arguments, so the JSON object and the error string must outlive the
    // reader.
    FieldReader(const json& object, std::string& error) : _object(object), _error(error) {}

    bool Uint32(const char* name, uint32_t& out) {
        const json* value = Find(name);
        if (!value) return false;
        // A negative number fails the signed test and 4294967296 fails the unsigned one. A value
        // written as 3.0 is held as a float, so it is refused too.
        if (!value->is_number_integer() || value->get<int64_t>() < 0 ||
            (value->is_number_unsigned() &&
             value->get<uint64_t>() > std::numeric_limits<uint32_t>::max())) {
            return Fail(name, "must be a whole number from 0 to 4294967295");
        }
        out = static_cast<uint32_t>(value->get<uint64_t>());
        return true;
    }

    bool Int32(const char* name, int32_t& out) {
        const json* value = Find(name);
        if (!value) return false;
        if (!value->is_number_integer() || Outside<int32_t>(*value)) {
            return Fail(name, "must be a whole number from -2147483648 to 2147483647");
        }
        out = value->get<int32_t>();
        return true;
    }

    bool Byte(const char* name, uint8_t& out, uint8_t max) {
        const json* value = Find(name);
        if (!value) return false;
        // No separate unsigned test is needed: a value above the int64_t range converts to a
        // negative one, so 18446744073709551615 becomes -1 and is refused.
        if (!value->is_number_integer() || value->get<int64_t>() < 0 ||
            value->get<int64_t>() > max) {
            return Fail(name, "must be a whole number from 0 to " + std::to_string(max));
        }
        out = static_cast<uint8_t>(value->get<int64_t>());
        return true;
    }

    bool String(const char* name, std::string& out) {
        const json* value = Find(name);
        if (!value) return false;
        if (!value->is_string()) return Fail(name, "must be a text");
        out = value->get<std::string>();
        return true;
    }

    bool Bool(const char* name, bool& out) {
        const json* value = Find(name);
        if (!value) return false;
        if (!value->is_boolean()) return Fail(name, "must be true or false");
        out = value->get<bool>();
        return true;
    }

    // Optional unsigned field: absent leaves `out` unchanged.
    bool OptionalUint32(const char* name, uint32_t& out) {
        // Only absence is excused: a field that is present but null or negative still fails in
        // Uint32.
        if (!_object.contains(name)) {
            _read.insert(name);
            return true;
        }
        return Uint32(name, out);
    }

    // A field read elsewhere (not an unknown one).
    void Skip(const char* name) { _read.insert(name); }

    // Call this after all other reads of the object, since a name not yet asked for or skipped
    // counts as unknown.
    bool NoOtherFields() {
        for (auto it = _object.begin(); it != _object.end(); ++it) {
            if (!_read.contains(it.key())) {
                _error = "unknown field \"" + it.key() + "\"";
                return false;
            }
        }
        return true;
    }

private:
    template <typename I>
    static bool Outside(const json& value) {
        // Unsigned values are compared before any signed conversion; 18446744073709551615 would
        // otherwise turn into -1 and pass as an int32_t.
        if (value.is_number_unsigned()) {
            return value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<I>::max());
        }
        const int64_t v = value.get<int64_t>();
        return v < std::numeric_limits<I>::min() || v > std::numeric_limits<I>::max();
    }

    const json* Find(const char* name) {
        _read.insert(name);
        auto it = _object.find(name);
        if (it == _object.end()) {
            _error = std::string("field \"") + name + "\" is missing";
            return nullptr;
        }
        return &*it;
    }

    bool Fail(const char* name, const std::string& what) {
        _error = std::string("field \"") + name + "\" " + what;
        return false;
    }

    const json& _object;
    std::string& _error;
    std::set<std::string, std::less<>> _read;
};

// The && chain stops at the first failure, so the error names that field and the ones after it are
// not read. NoOtherFields stays last because it relies on the names recorded by the earlier reads.
bool ReadRecord(FieldReader& reader, LevelData& record) {
    return reader.Uint32("ID", record.ID) && reader.String("Config", record.Config) &&
           reader.String("Model", record.Model) && reader.String("Icon", record.Icon) &&
           reader.String("Name", record.Name) && reader.Int32("Coin", record.Coin) &&
           reader.NoOtherFields();
}

bool ReadRecord(FieldReader& reader, GunSkinData& record) {
    uint8_t way = 0;
    const bool ok = reader.Uint32("ID", record.ID) && reader.String("Icon", record.Icon) &&
                    reader.String("SourceName", record.SourceName) &&
                    reader.Byte("GetSkinWay", way, static_cast<uint8_t>(EGetSkinWay::AD)) &&
                    reader.Int32("GetWayParam", record.GetWayParam) &&
                    reader.Bool("IsSurpriseSkin", record.IsSurpriseSkin) &&
                    reader.Bool("IsLuckyBox", record.IsLuckyBox) && reader.NoOtherFields();
    // This also runs after a failed read, but Parse then discards the record.
    record.SetStoredGetSkinWay(way);
    return ok;
}

// Table-level fields besides the records.
bool ReadTableFields(FieldReader& reader, ConfigBase<GunSkinData>&) {
    return reader.NoOtherFields();
}
// Chosen for tables derived from LevelConfigBase; when MinID or LvCount is absent, the table keeps
// the value it already had.
template <typename T>
bool ReadTableFields(FieldReader& reader, LevelConfigBase<T>& table) {
    return reader.OptionalUint32("MinID", table.MinID) &&
           reader.OptionalUint32("LvCount", table.LvCount) && reader.NoOtherFields();
}

void LogMalformed(std::string_view path, const std::string& what) {
    Engine::Log::Error("Config table " + std::string(path) + " is malformed: " + what, kTag);
}

// Stops at the first malformed record and returns false, with the records before it already in the
// table, so a refused table is not necessarily empty. A repeated ID is logged but does not fail
// the parse.
template <typename Table, typename Record>
bool Parse(std::string_view text, std::string_view path, Table& table) {
    // With exceptions off, bad syntax gives a discarded value instead of a throw.
    const json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        LogMalformed(path, "not valid JSON");
        return false;
    }
    if (!root.is_object()) {
        LogMalformed(path, "the table must be a JSON object");
        return false;
    }
    auto records = root.find("m_Datas");
    if (records == root.end() || !records->is_array()) {
        LogMalformed(path, "\"m_Datas\" must be an array of records");
        return false;
    }
    std::string error;
    FieldReader tableReader(root, error);
    // Marks the array as known; otherwise NoOtherFields would reject the table because of it.
    tableReader.Skip("m_Datas");
    if (!ReadTableFields(tableReader, table)) {
        LogMalformed(path, error);
        return false;
    }
    for (size_t i = 0; i < records->size(); ++i) {
        const json& object = (*records)[i];
        if (!object.is_object()) {
            LogMalformed(path, "record " + std::to_string(i) + " is not an object");
            return false;
        }
        auto record = std::make_unique<Record>();
        // Each record gets a new reader, so names read from one record do not count as known in
        // the next.
        FieldReader reader(object, error);
        if (!ReadRecord(reader, *record)) {
            LogMalformed(path, "record " + std::to_string(i) + ": " + error);
            return false;
        }
        // Copied before the move, which leaves record null while the duplicate message still needs
        // the ID.
        const uint32_t id = record->ID;
        if (!table.AddData(std::move(record))) {
            // The first record with a key wins, as at run time; the duplicate is still reported
            // because it is almost always a copy-paste slip in the source sheet.
            Engine::Log::Error("Config table " + std::string(path) + ": record " +
                                   std::to_string(i) + " repeats ID " + std::to_string(id) +
                                   "; the first one is kept",
                               kTag);
        }
    }
    return true;
}

}  // namespace

// Keeps what follows the last dot: "Assets.Config.LevelDataConfig" gives "Config/LevelDataConfig".
// A name without a dot is used whole.
std::string TablePath(std::string_view fullTypeName) {
    const size_t dot = fullTypeName.rfind('.');
    const std::string_view name =
        dot == std::string_view::npos ? fullTypeName : fullTypeName.substr(dot + 1);
    std::string path(ConfigConst::ConfigLoadPath);
    path.replace(path.find("{0}"), 3, name);
    return path;
}

bool ParseTable(std::string_view text, std::string_view path, LevelDataConfig& out) {
    return Parse<LevelDataConfig, LevelData>(text, path, out);
}
// ReadRecord has no overload of its own for ChaLvData, so these records are read through the
// LevelData one and need the same fields.
bool ParseTable(std::string_view text, std::string_view path, ChaLvDataConfig& out) {
    return Parse<ChaLvDataConfig, ChaLvData>(text, path, out);
}
bool ParseTable(std::string_view text, std::string_view path, GunSkinDataConfig& out) {
    return Parse<GunSkinDataConfig, GunSkinData>(text, path, out);
}

}  // namespace Assets::Config::ConfigLoadTool
