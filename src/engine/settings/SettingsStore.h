#pragma once
// The persistent key-value store of the player's progress: 32-bit ints and strings by key.
//
// Storage. One SQLite database file ("settings.db" in the data folder for the app's store), one
// table of (key, value) rows. Reads are served from memory: every row is loaded into a map when
// the store opens, and that map stays the source of truth. Every write goes to memory and is
// committed to the file at once in its own small transaction (WAL journal, synchronous NORMAL):
// a process killed at any moment leaves a whole state on disk holding every write that returned
// before the kill. What NORMAL leaves open is a power cut, which can lose the last commits;
// Save() closes that gap (checkpoint with the file synced) and is called at pause, resume, quit
// and the back key.
//
// One value per key. A key holds either an int or a string; setting one kind replaces the other.
// GetInt on a key holding a string returns the default, and GetString on a key holding an int
// returns the default; HasKey is true for either kind.
//
// Ints are signed 32-bit. Unsigned 32-bit ids (level and skin ids) are stored through
// static_cast<int32_t> and read back with static_cast<uint32_t>; ids >= 2^31 round-trip.
//
// Damaged files. A file that is not a valid store (not a database, truncated or otherwise
// damaged, a database of another application or schema) is kept but moved aside, renamed with the
// suffix ".corrupt-<UTC timestamp>"; an error naming both files is logged and the store starts
// empty, so every read gives its default. Every file that holds bytes is checked (whole pages,
// integrity) before it is used, also one that reads as a database never written to.
//
// Unwritable files. When the file cannot be opened for writing (a read-only folder or file, a full
// disk, a lock held elsewhere) it is left untouched, its rows are read if it can be read (through
// a private copy when a write-ahead log holds the newest of them, since reading a log needs write
// access) and the store works in memory from that state: the saved progress is shown, the session
// is played on, and one error says that nothing will be saved. Writes are then kept in memory
// without further messages. A failed write on a writable store is logged; the value stays in
// memory for the rest of the run.
//
// Grouped writes. Values that belong together (coins spent and the skin they bought) must never
// reach the file one without the other. A Transaction scope groups every Set.../DeleteKey made
// while it lives into one SQLite transaction, committed when the outermost scope ends; a scope
// opened inside another joins it. Memory stays the source of truth: each value is readable the
// moment it is set, only its commit waits for the end of the group. A group whose commit fails
// (or one of whose writes fails) is rolled back whole, so the file keeps the state from before
// the group, and one error is logged for the group; the values stay in memory for the run.
// Save() inside a group runs when the group has committed. A write costs the same inside a group
// as outside (one prepared statement); a group adds its BEGIN and COMMIT, and saves the syncs of
// the commits it replaces.
//
// The groups of the game (each is one scope at the place named; keys as stored):
//   - a coin purchase in the shop (ShopUI_GunSkinObj::CoinBuyItem): "PlayerCoin",
//     "got_skin_key{type}", "cur_skin_key{type}";
//   - a skin unlocked by a video in the shop, or won as a reward window's prize
//     (SkinManager::UnlockSkinAndSetCurrent): "got_skin_key{type}", "cur_skin_key{type}";
//   - a reward window's coin prize (LuckyBoxUI) and the result screen's payouts (GameOverUI: the
//     coins, the challenge progress it fills): "PlayerCoin", "ChaLevelProgress",
//     "ChaLevelProgressingID" and whatever the listeners of its next/back messages write;
//   - the challenge progress moving on to the next level (LevelControl_Cha::SaveProgress):
//     "ChaLevelProgress", "ChaLevelProgressingID";
//   - a level completion (LevelControlBase::CompleteLevel), with the listeners of the win:
//     "NorCurLevel"/"ChaCurLevel", "NorPassLevelCount"/"ChaPassLevelCount", "NorPassLevel",
//     "AdsContpassLvCount", "key_PassLevelCount_nor"/"key_PassLevelCount_cha";
//   - a challenge level unlocked by a video (ChaLevelItem): "ChaLevelUnlockList".
//
// Keys and values are any bytes and always reach SQLite as bound parameters. All operations are
// thread-safe; the game uses the store from the main thread, and debug builds check that the
// app's store is reached (Instance()) from there.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3_stmt;

namespace Engine {

class SettingsStore {
public:
    // The app's store: "settings.db" in DataDir(), opened on first use, closed at process exit.
    static SettingsStore& Instance();

    // Opens (or creates) the store in `file`; its folder is created if missing.
    explicit SettingsStore(std::filesystem::path file);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    using Value = std::variant<int32_t, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    int32_t GetInt(std::string_view key, int32_t def = 0) const;
    void SetInt(std::string_view key, int32_t value);
    std::string GetString(std::string_view key, std::string def = "") const;
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Makes every write so far durable on the storage device. Returns false (and logs) when that
    // failed or the store has no file.
    bool Save();

    // Every key with its value, as this process sees them (a copy, taken under the lock).
    Values AllValues() const;

    const std::filesystem::path& File() const { return _file; }
    // False when the store cannot write its file and keeps values in memory only.
    bool IsPersistent() const;

    // Called after every commit that reached the file (a single write, or a group's COMMIT) and
    // after every successful Save, on the thread that wrote, outside the store's lock (it may
    // read the store). A platform whose file system lives in memory until it is synced (the
    // browser's) copies it to its persistent storage from here; an empty function removes it.
    void SetCommitHook(std::function<void()> hook);

    // The scope of a group of writes (see the header comment). Not movable: it belongs to the
    // code block that makes the writes.
    class Transaction {
    public:
        explicit Transaction(SettingsStore& store);
        // The app's store.
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        SettingsStore& _store;
    };

    // Test hook for crash tests: the process ends with SIGKILL right after the k-th SQL statement
    // that any store runs from this call on (BEGIN, a row's write or delete, COMMIT; outside a
    // group each write is one statement). 0 disarms it.
    static void KillAfterStatementForTest(int k);
    // The SQL statements run since the hook was last set (counted whether armed or not).
    static int StatementsSinceHookForTest();

private:
    struct Db;

    void Open();
    void Write(std::string_view key, const Value& value);
    // Steps a write statement; inside a group a failure is kept for the group's one message,
    // outside it is logged at once with `what`.
    void Run(sqlite3_stmt* stmt, const std::string& what);
    void BeginGroup();
    void EndGroup();
    bool SaveLocked();
    void NotifyCommit();

    std::filesystem::path _file;
    mutable std::mutex _mutex;
    Values _values;
    std::unique_ptr<Db> _db;
    std::function<void()> _commitHook;

    // The group in progress: scopes open, whether its BEGIN reached the file, its statements and
    // the first failure among them, and a Save() asked for meanwhile.
    int _groupDepth = 0;
    bool _groupOpen = false;
    int _groupWrites = 0;
    std::string _groupError;
    bool _saveAfterGroup = false;
    bool _commitPending = false;
};

}  // namespace Engine
