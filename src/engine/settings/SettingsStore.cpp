#include "engine/settings/SettingsStore.h"

#include "engine/debug/MainThread.h"
#include "engine/log/Log.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/PlatformBackend.h"

#include <sqlite3.h>

#include <array>
#include <atomic>
#include <cctype>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <system_error>

#include <stdlib.h>

namespace Engine {
namespace {

// Marks a database file as ours, so a database of anything else is recognised and moved aside
// instead of being written into. "WSH1" in ASCII.
constexpr int32_t kApplicationId = 0x57534831;
constexpr int64_t kSchemaVersion = 1;

// The untyped value column keeps exactly the type that was bound: an int stays an INTEGER, a
// string that looks like a number stays TEXT.
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE settings ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  value CHECK (typeof(value) IN ('integer', 'text'))"
    ") WITHOUT ROWID;"
    "PRAGMA application_id = 1465075761;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
static_assert(kApplicationId == 1465075761);

constexpr const char* kUpsert =
    "INSERT INTO settings (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kDelete = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM settings";
constexpr const char* kLoad = "SELECT key, value, typeof(value) FROM settings";

// The crash tests' hook: statements counted since it was set, and the one after which the
// process kills itself (0: never).
std::atomic<int> gStatements{0};
std::atomic<int> gKillAfter{0};

void AfterStatement() {
    const int n = gStatements.fetch_add(1) + 1;
    const int k = gKillAfter.load();
    if (k > 0 && n >= k) std::raise(SIGKILL);
}

enum class Fault {
    None,
    Invalid,      // the file is not a usable store: move it aside and start empty
    Unavailable,  // the file may be fine but cannot be used now: leave it alone
};

struct OpenResult {
    Fault fault = Fault::None;
    std::string reason;
};

// Result codes that say something about the file's content rather than about access to it.
// Busy, locked, permission, I/O and out-of-memory errors must never get a player's file moved.
bool IsContentFault(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_ERROR:  // no such table or column: another schema
        case SQLITE_SCHEMA:
        case SQLITE_MISMATCH:
        case SQLITE_FORMAT:
        case SQLITE_CONSTRAINT:
            return true;
        default:
            return false;
    }
}

OpenResult FaultFrom(sqlite3* db, int rc) {
    const char* message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return {IsContentFault(rc) ? Fault::Invalid : Fault::Unavailable, message};
}

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt); }
};

// Runs a statement that yields one row and reads its first column as text (empty when NULL).
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    Statement s;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s.stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(s.stmt);
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
    const unsigned char* text = sqlite3_column_text(s.stmt, 0);
    out.assign(text != nullptr ? reinterpret_cast<const char*>(text) : "");
    return SQLITE_OK;
}

int QueryInt(sqlite3* db, const char* sql, int64_t& out) {
    Statement s;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s.stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(s.stmt);
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
    out = sqlite3_column_int64(s.stmt, 0);
    return SQLITE_OK;
}

// sqlite3_bind_text with a null pointer binds SQL NULL; an empty view may carry one.
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    return sqlite3_bind_text64(stmt, index, text.empty() ? "" : text.data(), text.size(),
                               SQLITE_STATIC, SQLITE_UTF8);
}

// Judges the shape of a non-empty file before SQLite sees it. SQLite treats a very short file as
// an empty database and reads a page cut short as if the rest were zeros, so a damaged file can
// look like a store that was never written; adopting it would write the session over what is
// left. A database file is a whole number of pages of the size its header names.
OpenResult CheckFileShape(const std::filesystem::path& file, uintmax_t size) {
    static constexpr char kMagic[16] = "SQLite format 3";  // 15 characters and the NUL
    constexpr size_t kHeaderSize = 100;
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be read says nothing about its content: it must never be moved aside.
    if (!in) return {Fault::Unavailable, "cannot read the file"};
    std::array<unsigned char, kHeaderSize> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    if (in.gcount() < static_cast<std::streamsize>(sizeof kMagic) ||
        std::memcmp(head.data(), kMagic, sizeof kMagic) != 0) {
        return {Fault::Invalid, "not a database file"};
    }
    if (in.gcount() != static_cast<std::streamsize>(head.size())) {
        return {Fault::Invalid, "damaged: the file ends inside its header"};
    }
    // Big-endian page size at offset 16; the value 1 stands for 65536.
    uint32_t pageSize = (uint32_t{head[16]} << 8) | head[17];
    if (pageSize == 1) pageSize = 65536;
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) {
        return {Fault::Invalid, "damaged: page size " + std::to_string(pageSize)};
    }
    if (size % pageSize != 0) {
        return {Fault::Invalid, "damaged: " + std::to_string(size) +
                                    " bytes is not a whole number of " + std::to_string(pageSize) +
                                    "-byte pages"};
    }
    return {};
}

std::string UtcTimestamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += std::string(suffix);
    return result;
}

// Renames a damaged store and its write-ahead log out of the way, keeping both. The log must not
// stay behind: SQLite would replay it into the fresh file. The shared-memory index is derived
// data and is removed. Returns the new name, or empty on failure.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string base = ".corrupt-" + UtcTimestamp();
    fs::path aside = WithSuffix(file, base);
    for (int n = 1; fs::exists(aside, ec) || fs::exists(WithSuffix(aside, "-wal"), ec); ++n) {
        aside = WithSuffix(file, base + "-" + std::to_string(n));
    }
    if (fs::exists(file, ec)) {
        fs::rename(file, aside, ec);
        if (ec) {
            error = ec.message();
            return {};
        }
    }
    const fs::path wal = WithSuffix(file, "-wal");
    if (fs::exists(wal, ec)) {
        fs::rename(wal, WithSuffix(aside, "-wal"), ec);
        if (ec && !fs::remove(wal, ec)) {
            error = "cannot move or remove " + wal.string();
            return {};
        }
    }
    fs::remove(WithSuffix(file, "-shm"), ec);
    return aside;
}

}  // namespace

struct SettingsStore::Db {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;

    Db() = default;
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    ~Db() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        sqlite3_finalize(removeAll);
        sqlite3_finalize(begin);
        sqlite3_finalize(commit);
        sqlite3_finalize(rollback);
        // Closing the last connection checkpoints the log into the file.
        sqlite3_close_v2(db);
    }
};

namespace {

// How TryOpen reaches a file: for writing (the file is created when missing), or only to read
// it, through an SQLite URI with the given query ("immutable=1").
struct Access {
    bool write = true;
    std::string_view uriQuery;
};

// An SQLite URI for `file`: every byte outside the unreserved set is percent-encoded, so a
// folder name with '?', '#' or '%' stays a path.
std::string FileUri(const std::filesystem::path& file, std::string_view query) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : std::filesystem::absolute(file).string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        }
    }
    uri += '?';
    uri += query;
    return uri;
}

// Opens `file` as a store and loads its rows into `values`. On failure `db` is left empty. Read
// only, the file is never changed, a file that reads as new gives no rows, and `out` stays empty
// on success too: the rows are all that is wanted.
template <typename Db, typename Values>
OpenResult TryOpen(const std::filesystem::path& file, std::unique_ptr<Db>& out, Values& values,
                   Access access = {}) {
    values.clear();
    std::error_code ec;
    uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) size = 0;
    if (size > 0) {
        OpenResult shape = CheckFileShape(file, size);
        if (shape.fault != Fault::None) return shape;
    }

    auto db = std::make_unique<Db>();
    int rc = access.write
                 ? sqlite3_open_v2(file.c_str(), &db->db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr)
                 : sqlite3_open_v2(FileUri(file, access.uriQuery).c_str(), &db->db,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        return {Fault::Unavailable,
                db->db != nullptr ? sqlite3_errmsg(db->db) : sqlite3_errstr(rc)};
    }
    sqlite3* h = db->db;
    sqlite3_extended_result_codes(h, 1);
    sqlite3_busy_timeout(h, 2000);
    // SQLite quietly opens a file it may not write for reading only; every write would then fail.
    if (access.write && sqlite3_db_readonly(h, "main") == 1) {
        return {Fault::Unavailable, "the file is read-only"};
    }

    int64_t appId = 0;
    int64_t objects = 0;
    if ((rc = QueryInt(h, "PRAGMA application_id", appId)) != SQLITE_OK) return FaultFrom(h, rc);
    if ((rc = QueryInt(h, "SELECT count(*) FROM sqlite_master", objects)) != SQLITE_OK) {
        return FaultFrom(h, rc);
    }

    // Every file that holds bytes is checked before it is trusted, including one that reads as
    // new: only a file that is empty on disk may be taken as a fresh store without a check. The
    // full check, since the quick one does not see rows out of key order: a lookup would then
    // miss a key that is there, and each write of it would add a row the next start reads in
    // place of the newest (a store is a few pages, so the check costs little).
    if (size > 0) {
        std::string check;
        if ((rc = QueryText(h, "PRAGMA integrity_check", check)) != SQLITE_OK) {
            return FaultFrom(h, rc);
        }
        if (check != "ok") return {Fault::Invalid, "damaged: " + check};
    }

    std::string mode;
    if (appId == 0 && objects == 0 && !access.write) {
        return {};  // a store never written to: nothing to read
    } else if (appId == 0 && objects == 0) {
        // A new (or empty) file: the journal mode must be set before the first table is written.
        if ((rc = QueryText(h, "PRAGMA journal_mode = WAL", mode)) != SQLITE_OK) {
            return FaultFrom(h, rc);
        }
        if ((rc = sqlite3_exec(h, kCreateSchema, nullptr, nullptr, nullptr)) != SQLITE_OK) {
            OpenResult result = FaultFrom(h, rc);
            sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
            return result;
        }
    } else if (appId != kApplicationId) {
        return {Fault::Invalid, "a database of another application"};
    } else {
        int64_t version = 0;
        if ((rc = QueryInt(h, "PRAGMA user_version", version)) != SQLITE_OK) {
            return FaultFrom(h, rc);
        }
        if (version != kSchemaVersion) {
            return {Fault::Invalid, "unknown store version " + std::to_string(version)};
        }
    }

    {
        Statement load;
        if ((rc = sqlite3_prepare_v2(h, kLoad, -1, &load.stmt, nullptr)) != SQLITE_OK) {
            return FaultFrom(h, rc);
        }
        while ((rc = sqlite3_step(load.stmt)) == SQLITE_ROW) {
            // A key stored as anything but text never equals the text a lookup binds.
            if (sqlite3_column_type(load.stmt, 0) != SQLITE_TEXT) {
                values.clear();
                return {Fault::Invalid, "a key that is not text"};
            }
            const char* key = reinterpret_cast<const char*>(sqlite3_column_text(load.stmt, 0));
            std::string keyText(key != nullptr ? key : "",
                                static_cast<size_t>(sqlite3_column_bytes(load.stmt, 0)));
            switch (sqlite3_column_type(load.stmt, 1)) {
                case SQLITE_INTEGER: {
                    int64_t v = sqlite3_column_int64(load.stmt, 1);
                    if (v < std::numeric_limits<int32_t>::min() ||
                        v > std::numeric_limits<int32_t>::max()) {
                        return {Fault::Invalid, "value of key \"" + keyText + "\" out of range"};
                    }
                    values.insert_or_assign(std::move(keyText), static_cast<int32_t>(v));
                    break;
                }
                case SQLITE_TEXT: {
                    const char* text =
                        reinterpret_cast<const char*>(sqlite3_column_text(load.stmt, 1));
                    values.insert_or_assign(
                        std::move(keyText),
                        std::string(text != nullptr ? text : "",
                                    static_cast<size_t>(sqlite3_column_bytes(load.stmt, 1))));
                    break;
                }
                default:
                    return {Fault::Invalid, "value of key \"" + keyText + "\" has a wrong type"};
            }
        }
        if (rc != SQLITE_DONE) {
            values.clear();
            return FaultFrom(h, rc);
        }
    }

    if (!access.write) return {};
    if ((rc = sqlite3_prepare_v2(h, kUpsert, -1, &db->upsert, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v2(h, kDelete, -1, &db->remove, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v2(h, kDeleteAll, -1, &db->removeAll, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v2(h, "BEGIN IMMEDIATE", -1, &db->begin, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v2(h, "COMMIT", -1, &db->commit, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v2(h, "ROLLBACK", -1, &db->rollback, nullptr)) != SQLITE_OK) {
        values.clear();
        return FaultFrom(h, rc);
    }
    // A file may read as a whole store and still refuse every write: SQLite opens a database
    // whose header asks for a newer writer (its write-version byte above 2) for reading only,
    // and says so only at the first write. A write rolled back here finds that out now, so such
    // a file takes the unwritable path below instead of failing at every write of the session.
    if ((rc = sqlite3_exec(h, "BEGIN IMMEDIATE; PRAGMA user_version = 1;", nullptr, nullptr,
                           nullptr)) != SQLITE_OK) {
        OpenResult result{Fault::Unavailable, sqlite3_errmsg(h)};
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        values.clear();
        return result;
    }
    sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    // Only now, with the file known to be a whole store, may it be changed: a file that is moved
    // aside must stay as it was found.
    if (mode.empty() && (rc = QueryText(h, "PRAGMA journal_mode = WAL", mode)) != SQLITE_OK) {
        values.clear();
        return FaultFrom(h, rc);
    }
    if (mode != "wal") {
        // Some file systems cannot share the log's index; rollback journals still commit whole.
        Log::Warning("Settings store " + file.string() + " runs in journal mode " + mode);
    }
    if ((rc = sqlite3_exec(h, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr)) !=
        SQLITE_OK) {
        values.clear();
        return FaultFrom(h, rc);
    }
    // A store just switched from a rollback journal has not opened its log yet, and a checkpoint
    // before the first read or write would fail as locked: read once now so a Save() at once
    // (a pause right after launch) checkpoints like any other.
    int64_t schemaVersion = 0;
    if ((rc = QueryInt(h, "PRAGMA schema_version", schemaVersion)) != SQLITE_OK) {
        values.clear();
        return FaultFrom(h, rc);
    }
    out = std::move(db);
    return {};
}

// Reads the rows of a store that cannot be opened for writing (a read-only folder, a full disk).
// Without write access SQLite cannot read the write-ahead log of a store left open by a killed
// process, and an immutable open sees the file without the log. So a store with a log is read
// from a private copy of both files, where SQLite replays the log as usual; a store without one
// (closed or saved cleanly) is read in place. `stale` is set when the log had to be left out.
template <typename Db, typename Values>
OpenResult ReadWithoutWriting(const std::filesystem::path& file, Values& values, bool& stale) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path wal = WithSuffix(file, "-wal");
    const uintmax_t walSize = fs::file_size(wal, ec);
    stale = false;
    if (!ec && walSize > 0) {
        std::string folder = (fs::temp_directory_path(ec) / "wash-settings-XXXXXX").string();
        if (!ec && mkdtemp(folder.data()) != nullptr) {
            const fs::path copy = fs::path(folder) / "settings.db";
            std::error_code copyError;
            fs::copy_file(file, copy, copyError);
            if (!copyError) fs::copy_file(wal, WithSuffix(copy, "-wal"), copyError);
            OpenResult result;
            if (!copyError) {
                std::unique_ptr<Db> db;
                result = TryOpen(copy, db, values);
            }
            fs::remove_all(folder, ec);
            if (!copyError) return result;
        }
        stale = true;
    }
    std::unique_ptr<Db> none;
    return TryOpen(file, none, values, Access{false, "immutable=1"});
}

}  // namespace

SettingsStore& SettingsStore::Instance() {
    WASH_MAIN_THREAD_GUARD();
    static SettingsStore store(DataDir() / "settings.db");
    static const bool attached = (Platform::SettingsStoreOpened(store), true);
    (void)attached;
    return store;
}

SettingsStore::SettingsStore(std::filesystem::path file) : _file(std::move(file)) {
    Open();
}

SettingsStore::~SettingsStore() = default;

void SettingsStore::Open() {
    std::error_code ec;
    if (_file.has_parent_path()) std::filesystem::create_directories(_file.parent_path(), ec);

    OpenResult result = TryOpen(_file, _db, _values);
    if (result.fault == Fault::Invalid) {
        std::string error;
        std::filesystem::path aside = MoveAside(_file, error);
        if (aside.empty()) {
            Log::Error("Settings store " + _file.string() + " is not a valid store (" +
                       result.reason + ") and cannot be moved aside (" + error +
                       "); values are kept in memory only");
            return;
        }
        Log::Error("Settings store " + _file.string() + " is not a valid store (" + result.reason +
                   "); moved aside to " + aside.string() + "; starting with defaults");
        result = TryOpen(_file, _db, _values);
    }
    if (result.fault == Fault::Unavailable) {
        // The saved progress is shown even when it cannot be added to; the session then lives in
        // memory, and this one line says so instead of an error for every write.
        bool stale = false;
        OpenResult read = ReadWithoutWriting<Db>(_file, _values, stale);
        if (read.fault == Fault::None) {
            Log::Error("Settings store " + _file.string() + " cannot be written (" + result.reason +
                       "); the saved progress is read" +
                       (stale ? " without its last unsaved changes" : "") +
                       ", but nothing will be saved");
            return;
        }
        _values.clear();
    }
    if (result.fault != Fault::None) {
        Log::Error("Settings store " + _file.string() + " cannot be opened (" + result.reason +
                   "); values are kept in memory only and nothing will be saved");
    }
}

bool SettingsStore::IsPersistent() const {
    std::lock_guard lock(_mutex);
    return _db != nullptr;
}

int32_t SettingsStore::GetInt(std::string_view key, int32_t def) const {
    std::lock_guard lock(_mutex);
    auto it = _values.find(key);
    if (it == _values.end()) return def;
    const int32_t* value = std::get_if<int32_t>(&it->second);
    return value != nullptr ? *value : def;
}

std::string SettingsStore::GetString(std::string_view key, std::string def) const {
    std::lock_guard lock(_mutex);
    auto it = _values.find(key);
    if (it == _values.end()) return def;
    const std::string* value = std::get_if<std::string>(&it->second);
    return value != nullptr ? *value : def;
}

bool SettingsStore::HasKey(std::string_view key) const {
    std::lock_guard lock(_mutex);
    return _values.find(key) != _values.end();
}

SettingsStore::Values SettingsStore::AllValues() const {
    std::lock_guard lock(_mutex);
    return _values;
}

void SettingsStore::SetCommitHook(std::function<void()> hook) {
    std::lock_guard lock(_mutex);
    _commitHook = std::move(hook);
}

void SettingsStore::KillAfterStatementForTest(int k) {
    gStatements.store(0);
    gKillAfter.store(k);
}

int SettingsStore::StatementsSinceHookForTest() {
    return gStatements.load();
}

void SettingsStore::SetInt(std::string_view key, int32_t value) {
    {
        std::lock_guard lock(_mutex);
        Value v(value);
        Write(key, v);
        _values.insert_or_assign(std::string(key), std::move(v));
    }
    NotifyCommit();
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    {
        std::lock_guard lock(_mutex);
        Value v(std::in_place_type<std::string>, value);
        Write(key, v);
        _values.insert_or_assign(std::string(key), std::move(v));
    }
    NotifyCommit();
}

void SettingsStore::Run(sqlite3_stmt* stmt, const std::string& what) {
    const int rc = sqlite3_step(stmt);
    AfterStatement();
    if (rc == SQLITE_DONE) {
        if (_groupOpen) {
            ++_groupWrites;
        } else {
            _commitPending = true;
        }
    } else if (_groupOpen) {
        if (_groupError.empty()) _groupError = what + " (" + sqlite3_errmsg(_db->db) + ")";
    } else {
        Log::Error("Settings store " + _file.string() + ": " + what + " (" +
                   sqlite3_errmsg(_db->db) + ")");
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
}

void SettingsStore::Write(std::string_view key, const Value& value) {
    if (!_db) return;
    sqlite3_stmt* s = _db->upsert;
    BindText(s, 1, key);
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
        sqlite3_bind_int(s, 2, *i);
    } else {
        BindText(s, 2, std::get<std::string>(value));
    }
    Run(s, "cannot write key \"" + std::string(key) + "\"");
}

void SettingsStore::DeleteKey(std::string_view key) {
    {
        std::lock_guard lock(_mutex);
        auto it = _values.find(key);
        if (it == _values.end()) return;
        _values.erase(it);
        if (!_db) return;
        sqlite3_stmt* s = _db->remove;
        BindText(s, 1, key);
        Run(s, "cannot delete key \"" + std::string(key) + "\"");
    }
    NotifyCommit();
}

void SettingsStore::DeleteAll() {
    {
        std::lock_guard lock(_mutex);
        _values.clear();
        if (!_db) return;
        Run(_db->removeAll, "cannot delete all keys");
    }
    NotifyCommit();
}

void SettingsStore::BeginGroup() {
    std::lock_guard lock(_mutex);
    if (_groupDepth++ > 0 || !_db) return;
    _groupWrites = 0;
    _groupError.clear();
    const int rc = sqlite3_step(_db->begin);
    AfterStatement();
    sqlite3_reset(_db->begin);
    if (rc == SQLITE_DONE) {
        _groupOpen = true;
        // The debug lines mark a group's bounds in the log, for reading a crashed run's log.
        Log::Debug("Settings store: group begins");
        return;
    }
    // Without a transaction the group's writes still reach the file, each in its own commit as
    // outside a group: a lock held elsewhere must not cost the values themselves.
    Log::Error("Settings store " + _file.string() + ": cannot start a group of writes (" +
               sqlite3_errmsg(_db->db) + "); its writes are committed one by one");
}

void SettingsStore::EndGroup() {
    {
        std::lock_guard lock(_mutex);
        if (_groupDepth <= 0) return;
        if (--_groupDepth > 0 || !_groupOpen) return;
        _groupOpen = false;
        bool committed = false;
        if (_groupError.empty()) {
            const int rc = sqlite3_step(_db->commit);
            AfterStatement();
            sqlite3_reset(_db->commit);
            committed = rc == SQLITE_DONE;
            if (!committed)
                _groupError = std::string("commit failed (") + sqlite3_errmsg(_db->db) + ")";
        }
        if (!committed) {
            sqlite3_step(_db->rollback);
            sqlite3_reset(_db->rollback);
            // One message for the group, and the file keeps the state from before it.
            Log::Error("Settings store " + _file.string() + ": a group of " +
                       std::to_string(_groupWrites) + " writes is not saved: " + _groupError +
                       "; the values are kept in memory only");
        } else {
            Log::Debug("Settings store: group committed");
            if (_groupWrites > 0) _commitPending = true;
        }
        _groupError.clear();
        if (_saveAfterGroup) {
            _saveAfterGroup = false;
            if (SaveLocked()) _commitPending = true;
        }
    }
    NotifyCommit();
}

void SettingsStore::NotifyCommit() {
    std::function<void()> hook;
    {
        std::lock_guard lock(_mutex);
        if (!_commitPending || _groupOpen) return;
        _commitPending = false;
        hook = _commitHook;
    }
    if (hook) hook();
}

SettingsStore::Transaction::Transaction(SettingsStore& store) : _store(store) {
    _store.BeginGroup();
}

SettingsStore::Transaction::Transaction() : Transaction(SettingsStore::Instance()) {}

SettingsStore::Transaction::~Transaction() {
    _store.EndGroup();
}

bool SettingsStore::Save() {
    bool saved = false;
    {
        std::lock_guard lock(_mutex);
        if (!_db) return false;
        // A checkpoint cannot run inside the group's own transaction; it follows the commit.
        if (_groupOpen) {
            _saveAfterGroup = true;
            return true;
        }
        saved = SaveLocked();
        // The checkpoint rewrote the file: a platform that copies it elsewhere copies it again.
        if (saved) _commitPending = true;
    }
    NotifyCommit();
    return saved;
}

bool SettingsStore::SaveLocked() {
    // In WAL mode with synchronous NORMAL a checkpoint syncs the log, copies it into the file and
    // syncs the file: afterwards every commit survives a power cut too.
    Statement s;
    int rc = sqlite3_prepare_v2(_db->db, "PRAGMA wal_checkpoint(TRUNCATE)", -1, &s.stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(s.stmt);
    if (rc == SQLITE_ROW && sqlite3_column_int(s.stmt, 0) == 0) return true;
    if (rc == SQLITE_ROW) {
        Log::Error("Settings store " + _file.string() + ": save blocked by another connection");
    } else {
        Log::Error("Settings store " + _file.string() + ": save failed (" +
                   sqlite3_errmsg(_db->db) + ")");
    }
    return false;
}

}  // namespace Engine
