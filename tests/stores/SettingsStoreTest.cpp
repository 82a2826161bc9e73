#include "engine/settings/SettingsStore.h"

#include "TempDir.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Engine::SettingsStore;
using StoresTest::ReadFile;
using StoresTest::TempDir;
using StoresTest::WriteFile;
namespace fs = std::filesystem;

class SettingsStoreTest : public ::testing::Test {
protected:
    fs::path File() const { return _tmp / "data" / "settings.db"; }

    // Files in the folder whose name starts with "settings.db.corrupt-" and does not end in -wal.
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(File().parent_path())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("settings.db.corrupt-") && !name.ends_with("-wal")) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    TempDir _tmp;
};

TEST_F(SettingsStoreTest, IntsRoundTripThroughReopenIncludingUnsignedIds) {
    const std::vector<std::pair<std::string, int32_t>> cases = {
        {"zero", 0},
        {"one", 1},
        {"minus", -1},
        {"max", std::numeric_limits<int32_t>::max()},
        {"min", std::numeric_limits<int32_t>::min()},
        {"id_2_31", static_cast<int32_t>(0x80000000u)},
        {"id_max", static_cast<int32_t>(0xFFFFFFFFu)},
        {"cur_skin_key0", 1001},
    };
    {
        SettingsStore store(File());
        ASSERT_TRUE(store.IsPersistent());
        for (const auto& [key, value] : cases) store.SetInt(key, value);
        for (const auto& [key, value] : cases) EXPECT_EQ(store.GetInt(key, 7), value) << key;
    }
    SettingsStore reopened(File());
    for (const auto& [key, value] : cases) EXPECT_EQ(reopened.GetInt(key, 7), value) << key;
    EXPECT_EQ(static_cast<uint32_t>(reopened.GetInt("id_2_31")), 0x80000000u);
    EXPECT_EQ(static_cast<uint32_t>(reopened.GetInt("id_max")), 0xFFFFFFFFu);
}

TEST_F(SettingsStoreTest, StringsRoundTripByteForByte) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", ""},
        {"list", "1001,1005,"},
        {"quotes", "it's \"quoted\" `and` \\escaped\\"},
        {"injection", "x'); DROP TABLE settings; --"},
        {"unicode", "水枪 ✓ 𝄞 ünïcødé"},
        {"numeric", "123"},
        {std::string("nul\0key", 7), std::string("a\0b", 3)},
        {"key with 'quote\"", "value"},
        {"", "empty key"},
        {"long", std::string(100000, 'x')},
    };
    {
        SettingsStore store(File());
        for (const auto& [key, value] : cases) store.SetString(key, value);
    }
    SettingsStore reopened(File());
    for (const auto& [key, value] : cases) {
        EXPECT_TRUE(reopened.HasKey(key)) << key;
        EXPECT_EQ(reopened.GetString(key, "default"), value) << key;
    }
    // A numeric-looking string stays a string.
    EXPECT_EQ(reopened.GetInt("numeric", -5), -5);
}

TEST_F(SettingsStoreTest, DefaultsKindsAndDeletion) {
    {
        SettingsStore store(File());
        EXPECT_EQ(store.GetInt("missing"), 0);
        EXPECT_EQ(store.GetInt("missing", 42), 42);
        EXPECT_EQ(store.GetString("missing"), "");
        EXPECT_EQ(store.GetString("missing", "dflt"), "dflt");
        EXPECT_FALSE(store.HasKey("missing"));

        // One value per key: the later kind replaces the earlier one.
        store.SetInt("k", 5);
        EXPECT_EQ(store.GetString("k", "d"), "d");
        store.SetString("k", "text");
        EXPECT_EQ(store.GetInt("k", -1), -1);
        EXPECT_EQ(store.GetString("k"), "text");

        store.SetInt("gone", 1);
        store.SetInt("kept", 2);
        store.DeleteKey("gone");
        store.DeleteKey("never-there");
        EXPECT_FALSE(store.HasKey("gone"));
        EXPECT_TRUE(store.Save());
    }
    {
        SettingsStore store(File());
        EXPECT_EQ(store.GetString("k"), "text");
        EXPECT_EQ(store.GetInt("k", -1), -1);
        EXPECT_FALSE(store.HasKey("gone"));
        EXPECT_EQ(store.GetInt("kept"), 2);
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("kept"));
        store.SetInt("after", 3);
    }
    SettingsStore store(File());
    EXPECT_FALSE(store.HasKey("kept"));
    EXPECT_FALSE(store.HasKey("k"));
    EXPECT_EQ(store.GetInt("after"), 3);
}

TEST_F(SettingsStoreTest, SaveCheckpointsTheLogIntoTheFile) {
    SettingsStore store(File());
    store.SetInt("PlayerCoin", 250);
    EXPECT_GT(fs::file_size(fs::path(File().string() + "-wal")), 0u);
    LogCapture log;
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(fs::file_size(fs::path(File().string() + "-wal")), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // The database file alone, without its log, holds the value.
    fs::copy_file(File(), _tmp / "copy.db");
    SettingsStore copy(_tmp / "copy.db");
    EXPECT_EQ(copy.GetInt("PlayerCoin"), 250);
}

// A child writes a burst of keys and reports each write that returned; the parent kills it
// mid-burst with SIGKILL, several times over the same file. Each reopened store must hold a
// whole state: every reported write, and for a step i the value "v<i>" under "k<i>" only
// together with all earlier steps.
TEST_F(SettingsStoreTest, KilledWriterLeavesWholeStateWithEveryReturnedWrite) {
    int32_t expectedLast = -1;
    for (int32_t killAfter : {40, 400, 1500}) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            SettingsStore store(File());
            for (int32_t i = store.GetInt("last", -1) + 1; i < 1000000; ++i) {
                store.SetString("k" + std::to_string(i), "v" + std::to_string(i));
                store.SetInt("last", i);
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
            }
            _exit(2);  // the parent should have killed us long before
        }
        close(fds[1]);
        int32_t reported = expectedLast;
        int32_t value = 0;
        int32_t seen = 0;
        while (seen < killAfter && read(fds[0], &value, sizeof value) == sizeof value) {
            reported = value;
            ++seen;
        }
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        while (read(fds[0], &value, sizeof value) == sizeof value) reported = value;
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        LogCapture log;
        SettingsStore store(File());
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        const int32_t last = store.GetInt("last", -1);
        EXPECT_GE(last, reported);
        EXPECT_GT(last, expectedLast);
        for (int32_t i = 0; i <= last; ++i) {
            ASSERT_EQ(store.GetString("k" + std::to_string(i)), "v" + std::to_string(i)) << i;
        }
        // The kill may fall between a step's two writes, never further.
        EXPECT_FALSE(store.HasKey("k" + std::to_string(last + 2)));
        expectedLast = last;
    }
}

void MakeDatabase(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << error;
    sqlite3_free(error);
    sqlite3_close(db);
}

TEST_F(SettingsStoreTest, InvalidFilesAreMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        void (*make)(const fs::path& file);
    };
    const Case cases[] = {
        {"garbage",
         [](const fs::path& file) {
             std::string bytes;
             for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 7919) % 251);
             WriteFile(file, bytes);
         }},
        {"short garbage", [](const fs::path& file) { WriteFile(file, "PlayerCoin=100"); }},
        {"truncated store",
         [](const fs::path& file) {
             {
                 SettingsStore store(file);
                 for (int i = 0; i < 400; ++i) {
                     store.SetString("key" + std::to_string(i), std::string(300, 'a' + i % 26));
                 }
             }
             fs::resize_file(file, fs::file_size(file) / 2);
         }},
        {"another application's database",
         [](const fs::path& file) {
             MakeDatabase(file,
                          "CREATE TABLE scores (name TEXT, points INTEGER);"
                          "INSERT INTO scores VALUES ('a', 1);");
         }},
        {"our id with another schema",
         [](const fs::path& file) {
             MakeDatabase(file,
                          "CREATE TABLE settings (name TEXT PRIMARY KEY, data BLOB);"
                          "PRAGMA application_id = 1465075761; PRAGMA user_version = 1;");
         }},
        {"new-looking database with its first page cut",
         [](const fs::path& file) {
             // An empty database in WAL mode reads as application id 0 without tables, the
             // same as a file that was never written, even with most of its only page missing.
             MakeDatabase(file, "PRAGMA journal_mode = WAL;");
             fs::resize_file(file, 1000);
         }},
        {"keys out of order",
         [](const fs::path& file) {
             // A changed byte in a key leaves every page whole but the keys out of order: the
             // store would miss the key on each write and add a row instead.
             {
                 SettingsStore store(file);
                 for (const char* key : {"alpha", "bravo", "charlie"}) store.SetInt(key, 1);
             }
             std::string bytes = ReadFile(file);
             const size_t at = bytes.find("bravo");
             ASSERT_NE(at, std::string::npos);
             ASSERT_EQ(bytes.find("bravo", at + 1), std::string::npos);
             bytes.replace(at, 5, "zulu_");
             WriteFile(file, bytes);
         }},
        {"a key that is not text",
         [](const fs::path& file) {
             { SettingsStore store(file); }
             MakeDatabase(file, "INSERT INTO settings VALUES (x'506C61796572436F696E', 5);");
         }},
        {"newer store version",
         [](const fs::path& file) {
             { SettingsStore store(file); }
             MakeDatabase(file, "PRAGMA user_version = 9;");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(File().parent_path());
        fs::create_directories(File().parent_path());
        c.make(File());
        const std::string original = ReadFile(File());

        LogCapture log;
        {
            SettingsStore store(File());
            EXPECT_TRUE(store.IsPersistent());
            EXPECT_EQ(store.GetInt("PlayerCoin", 17), 17);
            EXPECT_FALSE(store.HasKey("key1"));
            store.SetInt("PlayerCoin", 18);
        }
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        ASSERT_FALSE(log.Entries().empty());
        const std::string text = log.Entries().back().text;
        EXPECT_NE(text.find(File().string() + " is not a valid store"), std::string::npos) << text;

        const std::vector<fs::path> aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(text.find("moved aside to " + aside[0].string()), std::string::npos) << text;
        EXPECT_TRUE(ReadFile(aside[0]) == original) << "the moved file was changed";

        SettingsStore reopened(File());
        EXPECT_EQ(reopened.GetInt("PlayerCoin"), 18);
        EXPECT_EQ(AsideFiles().size(), 1u);
    }
}

// A whole store in a rollback journal (copied by a backup tool, or last written where the log
// could not be used) is switched to the log on open; its first session saves like any other.
TEST_F(SettingsStoreTest, StoreInARollbackJournalOpensWritesAndSaves) {
    fs::create_directories(File().parent_path());
    MakeDatabase(File(),
                 "PRAGMA journal_mode = DELETE;"
                 "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL,"
                 "  value CHECK (typeof(value) IN ('integer', 'text'))) WITHOUT ROWID;"
                 "PRAGMA application_id = 1465075761; PRAGMA user_version = 1;"
                 "INSERT INTO settings VALUES ('NorCurLevel', 5);");
    LogCapture log;
    {
        SettingsStore store(File());
        EXPECT_EQ(store.GetInt("NorCurLevel"), 5);
        // A session that saves before its first write (a pause right after launch).
        EXPECT_TRUE(store.Save());
        store.SetInt("PlayerCoin", 80);
        EXPECT_TRUE(store.Save());
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(AsideFiles().empty());
    SettingsStore reopened(File());
    EXPECT_EQ(reopened.GetInt("PlayerCoin"), 80);
}

TEST_F(SettingsStoreTest, EmptyFileIsAFreshStore) {
    WriteFile(File(), "");
    LogCapture log;
    SettingsStore store(File());
    store.SetInt("a", 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(SettingsStoreTest, UnopenableFileKeepsValuesInMemory) {
    // A folder where the file should be: nothing to move aside, nothing to lose.
    fs::create_directories(File());
    LogCapture log;
    SettingsStore store(File());
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot be opened"));
    store.SetInt("a", 4);
    EXPECT_EQ(store.GetInt("a"), 4);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(fs::is_directory(File()));
}

// The commit hook (how a platform whose files live in memory copies them to lasting storage) runs
// once for every write that reached the file, and never for one that did not.
TEST_F(SettingsStoreTest, CommitHookRunsOncePerWriteThatReachedTheFile) {
    struct Case {
        const char* what;
        std::function<void(SettingsStore&)> op;
        int runs;
    };
    const Case cases[] = {
        {"set int", [](SettingsStore& s) { s.SetInt("a", 1); }, 1},
        {"set string", [](SettingsStore& s) { s.SetString("b", "x"); }, 1},
        {"delete a key that is there", [](SettingsStore& s) { s.DeleteKey("a"); }, 1},
        {"delete a key that is not there", [](SettingsStore& s) { s.DeleteKey("none"); }, 0},
        {"delete all", [](SettingsStore& s) { s.DeleteAll(); }, 1},
        {"save", [](SettingsStore& s) { EXPECT_TRUE(s.Save()); }, 1},
        {"read", [](SettingsStore& s) { (void)s.GetInt("a"); }, 0},
    };
    SettingsStore store(File());
    store.SetInt("a", 0);
    int runs = 0;
    store.SetCommitHook([&runs] { ++runs; });
    for (const Case& c : cases) {
        runs = 0;
        c.op(store);
        EXPECT_EQ(runs, c.runs) << c.what;
    }
    store.SetCommitHook({});
    runs = 0;
    store.SetInt("a", 2);
    EXPECT_EQ(runs, 0) << "a removed hook stays quiet";
}

TEST_F(SettingsStoreTest, CommitHookStaysQuietWhenNothingReachesTheFile) {
    fs::create_directories(File());  // a folder where the file should be: memory only
    LogCapture log;
    SettingsStore store(File());
    int runs = 0;
    store.SetCommitHook([&runs] { ++runs; });
    store.SetInt("a", 1);
    store.DeleteAll();
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(runs, 0);
}

// What keeps a child process from writing to the store's folder.
enum class Limit {
    ReadOnlyFolder,  // the folder's mode forbids writing (as root the child drops to "nobody")
    FullDisk,        // no file may grow, as on a full disk
};

// Runs `body` in a child process under `limit` and returns what it reports: empty when every
// check in it held. A child keeps the limit away from the rest of the test program. `prepare`
// runs in the child before the limit is set, for state the body needs to find already written.
std::string InLimitedChild(Limit limit, const fs::path& folder,
                           const std::function<std::string()>& body,
                           const std::function<void()>& prepare = {}) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t pid = fork();
    if (pid < 0) return "no fork";
    if (pid == 0) {
        close(fds[0]);
        if (prepare) prepare();
        bool limited = true;
        if (limit == Limit::ReadOnlyFolder) {
            limited = chmod(folder.c_str(), 0555) == 0;
            if (limited && geteuid() == 0) {
                // The folder's parents must let the unprivileged user reach the store.
                for (fs::path p = folder.parent_path(); p != p.root_path(); p = p.parent_path()) {
                    struct stat st {};
                    if (stat(p.c_str(), &st) == 0 && (st.st_mode & 0001) == 0) {
                        chmod(p.c_str(), st.st_mode | 0005);
                    }
                }
                limited = setgid(65534) == 0 && setuid(65534) == 0;
            }
        } else {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit none{0, 0};
            limited = setrlimit(RLIMIT_FSIZE, &none) == 0;
        }
        const std::string report = limited ? body() : "cannot set up the limit";
        if (write(fds[1], report.data(), report.size()) < 0) _exit(3);
        _exit(0);
    }
    close(fds[1]);
    std::string report;
    char buffer[512];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, n);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    chmod(folder.c_str(), 0755);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += " (child failed)";
    return report;
}

// A store that cannot be written (read-only folder, full disk) still shows the saved progress;
// the session is played in memory and one log line says that nothing will be saved. A store left
// by a killed process keeps its newest values in the write-ahead log, which a full disk leaves
// out of reach (no private copy can be made).
TEST_F(SettingsStoreTest, UnwritableStoreShowsSavedProgressAndSaysOnceNothingIsSaved) {
    struct Case {
        const char* name;
        Limit limit;
        bool killed;  // the writer died without closing the store
        int32_t level;
        bool stale;
    };
    const Case cases[] = {
        {"read-only folder, closed store", Limit::ReadOnlyFolder, false, 4, false},
        {"read-only folder, killed writer", Limit::ReadOnlyFolder, true, 4, false},
        {"full disk, closed store", Limit::FullDisk, false, 4, false},
        {"full disk, killed writer", Limit::FullDisk, true, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(File().parent_path());
        fs::create_directories(File().parent_path());
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            auto* store = new SettingsStore(File());
            store->SetInt("PlayerCoin", 250);
            store->SetInt("NorCurLevel", 3);
            store->Save();
            store->SetInt("NorCurLevel", 4);
            if (!c.killed) delete store;
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        const std::string original = ReadFile(File());

        const std::string report = InLimitedChild(c.limit, File().parent_path(), [&] {
            std::string failures;
            auto expect = [&](bool ok, const std::string& what) {
                if (!ok) failures += what + "; ";
            };
            LogCapture log;
            SettingsStore store(File());
            expect(!store.IsPersistent(), "persistent");
            expect(store.GetInt("PlayerCoin") == 250, "coins not read");
            expect(store.GetInt("NorCurLevel") == c.level,
                   "level " + std::to_string(store.GetInt("NorCurLevel")));
            store.SetInt("PlayerCoin", 300);
            store.SetString("got_skin_key0", "1001,1005,");
            store.DeleteKey("NorCurLevel");
            expect(!store.Save(), "saved");
            expect(store.GetInt("PlayerCoin") == 300, "memory lost a write");
            expect(log.Count(LogLevel::Error) == 1,
                   std::to_string(log.Count(LogLevel::Error)) + " errors");
            expect(log.Contains(LogLevel::Error, "nothing will be saved"), "no notice");
            expect(log.Contains(LogLevel::Error, "without its last unsaved changes") == c.stale,
                   "stale notice wrong");
            return failures;
        });
        EXPECT_EQ(report, "");

        EXPECT_TRUE(ReadFile(File()) == original) << "the store was changed";
        EXPECT_TRUE(AsideFiles().empty());
        SettingsStore reopened(File());
        EXPECT_EQ(reopened.GetInt("PlayerCoin"), 250);
        EXPECT_EQ(reopened.GetInt("NorCurLevel"), 4);
    }
}

}  // namespace

// ---- grouped writes ----------------------------------------------------------------------------

// A group's writes are readable at once, reach the file only together, and a scope inside another
// joins it: the commit hook fires once, when the outermost scope ends.
TEST_F(SettingsStoreTest, GroupCommitsOnceWhenTheOutermostScopeEnds) {
    SettingsStore store(File());
    int commits = 0;
    store.SetCommitHook([&] { ++commits; });
    {
        SettingsStore::Transaction group(store);
        store.SetInt("PlayerCoin", 300);
        {
            SettingsStore::Transaction inner(store);
            store.SetString("got_skin_key0", "1001,1005,");
            store.SetInt("cur_skin_key0", 1005);
        }
        EXPECT_EQ(commits, 0) << "the inner scope committed on its own";
        EXPECT_EQ(store.GetInt("cur_skin_key0"), 1005);
        // Another connection sees nothing of the group before its commit.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
        sqlite3_stmt* query = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT count(*) FROM settings", -1, &query, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(query, 0), 0);
        sqlite3_finalize(query);
        sqlite3_close(other);
        store.DeleteKey("cur_skin_key0");
        store.SetInt("cur_skin_key0", 1005);
    }
    EXPECT_EQ(commits, 1);
    store.SetInt("NorCurLevel", 2);
    EXPECT_EQ(commits, 2);

    SettingsStore reopened(File());
    EXPECT_EQ(reopened.GetInt("PlayerCoin"), 300);
    EXPECT_EQ(reopened.GetString("got_skin_key0"), "1001,1005,");
    EXPECT_EQ(reopened.GetInt("cur_skin_key0"), 1005);
}

// A save asked for inside a group (a pause in the middle of a purchase) follows its commit.
TEST_F(SettingsStoreTest, SaveInsideAGroupRunsAfterItsCommit) {
    SettingsStore store(File());
    {
        SettingsStore::Transaction group(store);
        store.SetInt("PlayerCoin", 10);
        LogCapture log;
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
    EXPECT_EQ(fs::file_size(fs::path(File().string() + "-wal")), 0u);
    fs::copy_file(File(), _tmp / "copy.db");
    SettingsStore copy(_tmp / "copy.db");
    EXPECT_EQ(copy.GetInt("PlayerCoin"), 10);
}

// A group that cannot be committed (the disk filled up halfway through a purchase) is rolled back
// whole: the file keeps the state from before it. One error says so for the whole group, the
// values stay in memory, and nothing reaches the file half.
TEST_F(SettingsStoreTest, FailedGroupIsRolledBackWholeAndLoggedOnce) {
    {
        SettingsStore store(File());
        store.SetInt("PlayerCoin", 500);
        store.SetString("got_skin_key0", "1001,");
    }
    // The child's store is opened and its log emptied before the limit: from then on any write
    // must grow a file, and the group's commit is the first to try.
    std::optional<SettingsStore> store;
    const std::string report = InLimitedChild(
        Limit::FullDisk, File().parent_path(),
        [&] {
            std::string failures;
            LogCapture log;
            {
                SettingsStore::Transaction group(*store);
                store->SetInt("PlayerCoin", 300);
                store->SetString("got_skin_key0", "1001,1005,");
                store->SetInt("cur_skin_key0", 1005);
            }
            if (log.Count(LogLevel::Error) != 1)
                failures += std::to_string(log.Count(LogLevel::Error)) + " errors; ";
            if (!log.Contains(LogLevel::Error, "a group of")) failures += "no group message; ";
            if (store->GetInt("PlayerCoin") != 300 || store->GetInt("cur_skin_key0") != 1005)
                failures += "memory lost the group; ";
            store.reset();
            return failures;
        },
        [&] {
            store.emplace(File());
            store->Save();
        });
    EXPECT_EQ(report, "");

    SettingsStore reopened(File());
    EXPECT_EQ(reopened.GetInt("PlayerCoin"), 500);
    EXPECT_EQ(reopened.GetString("got_skin_key0"), "1001,");
    EXPECT_FALSE(reopened.HasKey("cur_skin_key0"));
}

// The crash tests' hook ends the process right after the statement it names: a group killed
// after any of its statements but the COMMIT leaves the file as before the group; killed after
// the COMMIT, the whole group is there.
TEST_F(SettingsStoreTest, KillAfterAnyStatementOfAGroupLeavesItWholeOrAbsent) {
    constexpr int kStatements = 5;  // BEGIN, three writes, COMMIT
    for (int k = 1; k <= kStatements; ++k) {
        SCOPED_TRACE("killed after statement " + std::to_string(k));
        fs::remove_all(File().parent_path());
        {
            SettingsStore store(File());
            store.SetInt("PlayerCoin", 500);
        }
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            SettingsStore store(File());
            SettingsStore::KillAfterStatementForTest(k);
            {
                SettingsStore::Transaction group(store);
                store.SetInt("PlayerCoin", 300);
                store.SetString("got_skin_key0", "1001,1005,");
                store.SetInt("cur_skin_key0", 1005);
            }
            _exit(2);  // the hook should have ended us
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        SettingsStore reopened(File());
        const bool committed = k == kStatements;
        EXPECT_EQ(reopened.GetInt("PlayerCoin"), committed ? 300 : 500);
        EXPECT_EQ(reopened.HasKey("got_skin_key0"), committed);
        EXPECT_EQ(reopened.HasKey("cur_skin_key0"), committed);
    }
}

// A store whose header asks for a newer writer (its write-version byte above 2) reads as a whole
// store, but SQLite refuses every write to it. It must take the unwritable path at once: the
// saved progress is read, one error says nothing will be saved, and the store is not persistent.
TEST_F(SettingsStoreTest, FileThatForbidsWritingOpensAsUnwritableWithOneMessage) {
    {
        SettingsStore store(File());
        store.SetInt("PlayerCoin", 250);
        store.Save();
    }
    // Switch the journal back to a rollback one (the header's bytes 18 and 19 then read 1) and
    // raise the write version to 3.
    MakeDatabase(File(), "PRAGMA journal_mode = DELETE;");
    std::string bytes = ReadFile(File());
    ASSERT_GT(bytes.size(), 100u);
    bytes[18] = 3;
    WriteFile(File(), bytes);

    LogCapture log;
    SettingsStore store(File());
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("PlayerCoin"), 250);
    store.SetInt("PlayerCoin", 300);
    store.SetString("got_skin_key0", "1001,1005,");
    EXPECT_EQ(store.GetInt("PlayerCoin"), 300);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "nothing will be saved"));
    EXPECT_EQ(ReadFile(File()), bytes) << "the file was changed";
}
