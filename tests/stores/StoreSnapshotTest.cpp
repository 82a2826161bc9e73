#include "engine/settings/StoreSnapshot.h"

#include "TempDir.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Engine::ParseStoreSnapshot;
using Engine::SettingsStore;
using Engine::StoreSnapshotText;
using StoresTest::TempDir;

SettingsStore::Value Str(std::string s) {
    return SettingsStore::Value(std::in_place_type<std::string>, std::move(s));
}

// Keys and values are any bytes: the snapshot gives back every byte, also those JSON cannot
// carry as text (a NUL, bytes that are not UTF-8), and every int the store holds.
TEST(StoreSnapshotTest, GivesBackEveryKeyAndValueByteForByte) {
    const SettingsStore::Values values = {
        {"PlayerCoin", 1250},
        {"min", std::numeric_limits<int32_t>::min()},
        {"max", std::numeric_limits<int32_t>::max()},
        {"id_max", static_cast<int32_t>(0xFFFFFFFFu)},
        {"got_skin_key0", Str("1001,1005,")},
        {"empty", Str("")},
        {"", Str("an empty key")},
        {std::string("nul\0key", 7), Str(std::string("a\0b", 3))},
        {"not utf-8 \xff\xfe", Str("\xc3\x28 \x80")},
        {"quotes", Str("\"}{\\")},
        {"unicode", Str("水枪 ✓ 𝄞")},
        {"numeric text", Str("123")},
    };
    const std::optional<SettingsStore::Values> back = ParseStoreSnapshot(StoreSnapshotText(values));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, values);
    // An int and a string of the same digits stay apart.
    EXPECT_TRUE(std::holds_alternative<std::string>(back->at("numeric text")));
    EXPECT_EQ(ParseStoreSnapshot(StoreSnapshotText({})), SettingsStore::Values{});
}

TEST(StoreSnapshotTest, RefusesTextsThatAreNotSnapshotsWithOneError) {
    struct Case {
        const char* what;
        const char* text;
    };
    const Case cases[] = {
        {"empty text", ""},
        {"not JSON", "{\"ints\":{"},
        {"an array", "[1,2]"},
        {"no strings", "{\"ints\":{}}"},
        {"ints not an object", "{\"ints\":[],\"strings\":{}}"},
        {"key not hex", "{\"ints\":{\"zz\":1},\"strings\":{}}"},
        {"key of odd length", "{\"ints\":{\"616\":1},\"strings\":{}}"},
        {"int above 32 bits", "{\"ints\":{\"61\":2147483648},\"strings\":{}}"},
        {"int below 32 bits", "{\"ints\":{\"61\":-2147483649},\"strings\":{}}"},
        {"huge unsigned", "{\"ints\":{\"61\":18446744073709551615},\"strings\":{}}"},
        {"fraction", "{\"ints\":{\"61\":1.5},\"strings\":{}}"},
        {"int as text", "{\"ints\":{\"61\":\"1\"},\"strings\":{}}"},
        {"string value as number", "{\"ints\":{},\"strings\":{\"61\":12}}"},
        {"string value not hex", "{\"ints\":{},\"strings\":{\"61\":\"xyz1\"}}"},
        {"key both int and string", "{\"ints\":{\"61\":1},\"strings\":{\"61\":\"62\"}}"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(ParseStoreSnapshot(c.text).has_value()) << c.what;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.what;
    }
    // The edges that are still ints.
    const auto edges =
        ParseStoreSnapshot("{\"ints\":{\"61\":2147483647,\"62\":-2147483648},\"strings\":{}}");
    ASSERT_TRUE(edges.has_value());
    EXPECT_EQ(std::get<int32_t>(edges->at("a")), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(std::get<int32_t>(edges->at("b")), std::numeric_limits<int32_t>::min());
}

// Restoring makes the store hold exactly the snapshot, on file too, in one commit: keys the
// snapshot lacks go, a key that changed kind takes the snapshot's kind.
TEST(StoreSnapshotTest, RestoreLeavesExactlyTheSnapshotOnFileInOneCommit) {
    TempDir tmp;
    const auto file = tmp / "data" / "settings.db";
    const SettingsStore::Values snapshot = {
        {"PlayerCoin", 300}, {"NorCurLevel", 4}, {"kind", Str("now text")}, {"new", Str("x")}};
    {
        SettingsStore store(file);
        store.SetInt("PlayerCoin", 50);
        store.SetInt("kind", 7);
        store.SetString("stale", "gone after the restore");
        int commits = 0;
        store.SetCommitHook([&] { ++commits; });
        Engine::RestoreStoreSnapshot(store, snapshot);
        EXPECT_EQ(commits, 1);
        EXPECT_EQ(store.AllValues(), snapshot);
    }
    SettingsStore reopened(file);
    EXPECT_EQ(reopened.AllValues(), snapshot);
}

}  // namespace
