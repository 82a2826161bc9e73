/*
 * Covers LocalizeManager, which answers ids with texts and sprite names from tables that a
 * caller's reader returns by path, and the prefix that LocalizeLog puts on its messages. Three
 * tests give Initialize a reader over strings in memory, and the packaged-table test gives it one
 * over the built JSON files. Failures are observed through a LogCapture, which has to exist before
 * the call whose messages are counted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "LocalizationTool/LocalizeConst.h"
#include "LocalizationTool/LocalizeLog.h"
#include "LocalizationTool/LocalizeManager.h"
#include "engine/log/Log.h"
#include "support/TestAssets.h"

using namespace LocalizationTool;
using Engine::LogCapture;
using Engine::LogLevel;

namespace {

using TestSupport::AssetsDir;
using TestSupport::GeneratedResourcesDir;
const auto Texts = TestSupport::TextsFromMemory;

}  // namespace

TEST(LocalizeManager, FirstEntryOfAnIdWinsAndMissesAreLogged) {
    LocalizeManager manager;
    manager.Initialize(Texts({
        {"LocalizationTool/text_config",
         R"({"textConfigAssetItems": [{"ID": 5, "Content": "A"}, {"ID": 5, "Content": "B"}]})"},
        {"LocalizationTool/sprite_config",
         R"({"spriteConfigAssetItems": [{"ID": 2, "Content": "Image/Loc/Logo"}]})"},
    }));
    EXPECT_EQ(manager.GetTextContent(5), "A");
    EXPECT_EQ(manager.GetSpriteContent(2), "Image/Loc/Logo");

    // Started after Initialize and the good lookups, so the counts cover the two misses alone.
    LogCapture log;
    // A missing text is an empty string but a missing sprite is nullopt. For texts, the logged
    // error is what tells a miss from an entry that is empty.
    EXPECT_EQ(manager.GetTextContent(99), "");
    EXPECT_EQ(manager.GetSpriteContent(98), std::nullopt);
    EXPECT_EQ(log.Count(LogLevel::Error, "GetTextContent Error:No Such Item 99"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "GetSpriteContent Error:No Such Item 98"), 1);
}

TEST(LocalizeManager, MissingTablesStayEmptyWithoutAMessage) {
    LogCapture log;
    LocalizeManager manager;
    // The reader knows no path at all. Initialize takes that in silence, and the first error comes
    // from the lookup.
    manager.Initialize(Texts({}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(manager.GetTextContent(1), "");
    EXPECT_EQ(log.Count(LogLevel::Error, "GetTextContent Error:No Such Item 1"), 1);
}

TEST(LocalizeManager, MalformedTablesAreReportedAndGoodItemsKept) {
    LogCapture log;
    LocalizeManager manager;
    // Items are judged one by one: item 0 has a text as its ID and item 2 has no Content, yet item
    // 1 between them still answers id 2. The numbers in the messages are positions in the source
    // array, counted from 0 with skipped items included.
    manager.Initialize(Texts({
        {"LocalizationTool/text_config",
         R"({"textConfigAssetItems": [{"ID": "1", "Content": "x"}, {"ID": 2, "Content": "ok"},
             {"ID": 3}]})"},
        {"LocalizationTool/sprite_config", "not json"},
    }));
    EXPECT_EQ(manager.GetTextContent(2), "ok");
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "[LocalizationTool] LocalizationTool/text_config: item 0 needs an \"ID\" "
                        "(32-bit whole number) and a \"Content\" (text); skipped"),
              1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "text_config: item 2 needs"));
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "[LocalizationTool] LocalizationTool/sprite_config is not a JSON object"),
              1);
}

// The tables the content build writes: every language answers the ids the screens' code uses,
// English with the texts the screens were laid out with.
TEST(LocalizeManager, PackagedTablesOfEveryLanguageCoverTheIdsTheScreensUse) {
    struct Case {
        const char* folder;
        const char* title;  // id 1
    };
    const Case cases[] = {{"", "Level Complete!"}, {"Lang/zh", "过关啦！"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const std::filesystem::path root = GeneratedResourcesDir() / c.folder;
        LogCapture log;
        LocalizeManager manager;
        // The manager asks for paths without an extension, so ".json" is added here. A file that
        // cannot be opened gives nullopt, which counts as a missing table and logs nothing by
        // itself; the lookups below then fail.
        manager.Initialize([root](std::string_view path) -> std::optional<std::string> {
            std::ifstream in(root / (std::string(path) + ".json"));
            if (!in) return std::nullopt;
            std::stringstream text;
            text << in.rdbuf();
            return text.str();
        });
        EXPECT_EQ(manager.GetTextContent(1), c.title);
        // Comparing with "" catches both an absent id and an id whose text is empty.
        for (int32_t id : {2, 3, 4, 1001, 1002}) EXPECT_NE(manager.GetTextContent(id), "") << id;
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

TEST(LocalizeLog, PrefixesTheText) {
    LogCapture log;
    LocalizeLog::LogError("bad widget");
    EXPECT_EQ(log.Count(LogLevel::Error, "[LocalizationTool] bad widget"), 1);
}
