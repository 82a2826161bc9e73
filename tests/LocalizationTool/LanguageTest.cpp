/*
 * Checks how the program picks its language and how the tab-separated source of texts becomes one
 * table per language. The language cases hand ChooseAppLanguage a made-up environment through Env,
 * so the results do not depend on the machine that runs them. The table cases go from source text
 * through ReadTextConfig and ToTextConfigAsset, then out through WriteTextConfigAsset and back in
 * through LocalizeManager::ParseTextConfigAsset. Faults are added to an Errors list that the
 * caller owns and can pass to several calls in a row.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "LocalizationTool/AppLanguage.h"
#include "LocalizationTool/ConfigSource.h"
#include "LocalizationTool/LocalizeManager.h"
#include "engine/log/Log.h"

using namespace LocalizationTool;
using Engine::LogCapture;
using Engine::LogLevel;

namespace {

// The reader owns the map, so the pointers it returns stay valid while that reader lives. An
// absent name gives nullptr, as getenv does, but a variable set to "" gives a pointer to an empty
// string; the row with an empty LC_ALL needs that difference.
EnvReader Env(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const char* name) -> const char* {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

}  // namespace

TEST(AppLanguage, FlagThenEnvironmentThenLocaleThenEnglish) {
    struct Case {
        const char* flag;
        std::map<std::string, std::string> env;
        EAppLanguage expected;
        int infoLines;  // info lines, each saying it uses English
    };
    // WASH_LANGUAGE set to "fr" ends the search: LANG says zh_CN, yet the result is English with
    // one info line. The zhx_XX row fails any matching that looks only at the first two letters.
    const Case cases[] = {
        {"", {}, EAppLanguage::English, 0},
        {"zh", {{"LANG", "en_US.UTF-8"}}, EAppLanguage::Chinese, 0},
        {"en", {{"WASH_LANGUAGE", "zh"}, {"LANG", "zh_CN.UTF-8"}}, EAppLanguage::English, 0},
        {"", {{"WASH_LANGUAGE", "zh"}, {"LANG", "en_GB"}}, EAppLanguage::Chinese, 0},
        {"", {{"WASH_LANGUAGE", "fr"}, {"LANG", "zh_CN.UTF-8"}}, EAppLanguage::English, 1},
        {"", {{"LANG", "zh_CN.UTF-8"}}, EAppLanguage::Chinese, 0},
        {"", {{"LANG", "zh_TW"}}, EAppLanguage::Chinese, 0},
        {"", {{"LANG", "zh"}}, EAppLanguage::Chinese, 0},
        // LC_ALL over LC_MESSAGES over LANG; empty ones do not count.
        {"", {{"LC_ALL", "zh_CN.UTF-8"}, {"LANG", "en_US.UTF-8"}}, EAppLanguage::Chinese, 0},
        {"",
         {{"LC_ALL", ""}, {"LC_MESSAGES", "en_US"}, {"LANG", "zh_CN"}},
         EAppLanguage::English,
         0},
        {"", {{"LC_MESSAGES", "zh_SG.GB2312"}, {"LANG", "C"}}, EAppLanguage::Chinese, 0},
        // A locale without texts: English, said once; "C" and "POSIX" say nothing.
        {"", {{"LANG", "fr_FR.UTF-8"}}, EAppLanguage::English, 1},
        {"", {{"LANG", "zhx_XX"}}, EAppLanguage::English, 1},
        {"", {{"LANG", "C.UTF-8"}}, EAppLanguage::English, 0},
        {"", {{"LC_ALL", "POSIX"}}, EAppLanguage::English, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("flag '") + c.flag + "', " + std::to_string(c.env.size()) +
                     " variables");
        // A fresh capture for each case, so the count covers this one call.
        LogCapture log;
        EXPECT_EQ(ChooseAppLanguage(c.flag, Env(c.env)), c.expected);
        EXPECT_EQ(log.Count(LogLevel::Info), c.infoLines);
        EXPECT_EQ(log.Contains(LogLevel::Info, "using English"), c.infoLines > 0);
    }
}

TEST(AppLanguage, CodesAndFolders) {
    EXPECT_EQ(LanguageFromCode("zh"), EAppLanguage::Chinese);
    EXPECT_EQ(LanguageFromCode("en"), EAppLanguage::English);
    // Upper case and the empty string give no value instead of English, so a caller can tell an
    // unknown code from a chosen language.
    EXPECT_EQ(LanguageFromCode("ZH"), std::nullopt);
    EXPECT_EQ(LanguageFromCode(""), std::nullopt);
    // English has no folder of its own. The packaged-table test in LocalizeTest.cpp therefore
    // reads its tables from the root of the generated resources.
    EXPECT_EQ(LanguageFolder(EAppLanguage::English), "");
    EXPECT_EQ(LanguageFolder(EAppLanguage::Chinese), "Lang/zh");
    EXPECT_EQ(LanguageCode(EAppLanguage::Chinese), "zh");
}

TEST(ConfigSource, OneTablePerLanguageInSourceOrder) {
    // The ids run 5, 1, -3 so that a sorted result would fail. The second row ends in \r\n, and
    // its English cell holds escapes: the two characters \n become a line break and a doubled
    // backslash becomes one.
    const char* source =
        "# comment\n"
        "\n"
        "ID\ten\tzh\n"
        "5\tNext\t下一关\n"
        "1\tTwo\\nlines, a\\\\b\t两行\r\n"
        "-3\tMinus\t负\n";
    ConfigSource::Errors errors;
    const TextConfig config = ConfigSource::ReadTextConfig(source, "t.txt", errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(config.TextList.size(), 3u);
    const TextConfigAsset zh =
        ConfigSource::ToTextConfigAsset(config, EAppLanguage::Chinese, errors);
    const TextConfigAsset en =
        ConfigSource::ToTextConfigAsset(config, EAppLanguage::English, errors);
    EXPECT_TRUE(errors.empty());
    // An ASSERT, since the indexed reads below would run past the end of a shorter list.
    ASSERT_EQ(zh.textConfigAssetItems.size(), 3u);
    EXPECT_EQ(zh.textConfigAssetItems[0].ID, 5);
    EXPECT_EQ(zh.textConfigAssetItems[0].Content, "下一关");
    EXPECT_EQ(en.textConfigAssetItems[1].Content, "Two\nlines, a\\b");
    EXPECT_EQ(en.textConfigAssetItems[2].ID, -3);

    // The written table reads back through the run-time loader unchanged.
    const std::string written = ConfigSource::WriteTextConfigAsset(zh);
    const TextConfigAsset back = LocalizeManager::ParseTextConfigAsset(written, "zh");
    ASSERT_EQ(back.textConfigAssetItems.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back.textConfigAssetItems[i].ID, zh.textConfigAssetItems[i].ID);
        EXPECT_EQ(back.textConfigAssetItems[i].Content, zh.textConfigAssetItems[i].Content);
    }
}

TEST(ConfigSource, FaultsNameTheFileAndLine) {
    struct Case {
        const char* source;
        const char* fault;
    };
    const Case cases[] = {
        {"ID\ten\tzh\n1\tA\n", "t.txt:2: id 1 has 1 cells for 2 languages"},
        {"ID\ten\tzh\n1\tA\t\n", "t.txt:2: id 1 has no zh text"},
        {"ID\ten\tzh\n1\tA\tB\n1\tC\tD\n", "t.txt:3: id 1 is repeated"},
        {"ID\ten\tzh\nx1\tA\tB\n", "t.txt:2: \"x1\" is not a 32-bit whole number"},
        {"ID\ten\tzh\n99999999999\tA\tB\n", "t.txt:2: \"99999999999\" is not a 32-bit"},
        {"ID\ten\tfr\n", "t.txt:1: unknown language \"fr\" in the header"},
        {"Key\ten\n", "t.txt:1: the header must start with \"ID\""},
        {"# only a comment\n", "t.txt: no header line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        ConfigSource::Errors errors;
        ConfigSource::ReadTextConfig(c.source, "t.txt", errors);
        ASSERT_EQ(errors.size(), 1u);
        // rfind from position 0 can match only at the very start, so this compares a prefix and
        // leaves the rest of the message open.
        EXPECT_EQ(errors[0].rfind(c.fault, 0), 0u) << errors[0];
    }

    // A language without an entry: left out of that table, and reported.
    ConfigSource::Errors errors;
    // A header with fewer languages is no fault when read. The gap shows when the zh table is
    // made, so the single error comes from the second call.
    const TextConfig english = ConfigSource::ReadTextConfig("ID\ten\n7\tSeven\n", "t.txt", errors);
    const TextConfigAsset zh =
        ConfigSource::ToTextConfigAsset(english, EAppLanguage::Chinese, errors);
    EXPECT_TRUE(zh.textConfigAssetItems.empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "id 7 has no zh entry; left out of its table");
}
