/*
 * Checks the helpers that split config text into lists, strip clone suffixes from object names,
 * and ask replaceable hooks for online values and UI touches. Malformed numbers must cost only
 * their own entry, and a missing hook must fall back to a plain answer. The hooks outlive the test
 * that sets them, so that test clears them again.
 */
#include <gtest/gtest.h>

#include "Config/CommonFunction.h"
#include "engine/log/Log.h"

namespace CF = Assets::Config::CommonFunction;
using Engine::LogCapture;
using Engine::LogLevel;

TEST(CommonFunction, ListStrings) {
    using Strings = std::vector<std::string>;
    EXPECT_EQ(CF::ToStringList("3,5,", ','), (Strings{"3", "5"}));
    EXPECT_EQ(CF::ToStringList("", ','), Strings{});
    // Only the empty piece after the last separator is dropped: a gap in the middle stays as "",
    // and a lone "," yields one empty string.
    EXPECT_EQ(CF::ToStringList("1001,,1002", ','), (Strings{"1001", "", "1002"}));
    EXPECT_EQ(CF::ToStringList(",", ','), (Strings{""}));
    EXPECT_EQ(CF::ToStringList("3;5;", ';'), (Strings{"3", "5"}));

    using Uints = std::vector<uint32_t>;
    struct Case {
        const char* text;
        Uints expected;
    };
    // Unlike the string list, the number list drops the gap in "1001,,1002".
    for (const Case& c : {Case{"1001,1002,", {1001, 1002}}, Case{"1001,,1002", {1001, 1002}},
                          Case{"", {}}, Case{"1001", {1001}}, Case{"4294967295,", {4294967295u}}}) {
        EXPECT_EQ(CF::ToUintList(c.text, ','), c.expected) << c.text;
    }
}

TEST(CommonFunction, MalformedNumbersInAUintListAreLoggedAndSkipped) {
    // 4294967296 is one more than uint32_t can hold, and "12a" shows that leading digits alone are
    // not enough.
    for (const char* bad : {"x", "-1", "4294967296", "12a"}) {
        LogCapture log;
        EXPECT_EQ(CF::ToUintList(std::string("1001,") + bad + ",1002,", ','),
                  (std::vector<uint32_t>{1001, 1002}))
            << bad;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << bad;
    }
}

TEST(CommonFunction, RemoveCloneStrCutsFromTheLastClone) {
    EXPECT_EQ(CF::RemoveCloneStr("Gun(Clone)"), "Gun");
    EXPECT_EQ(CF::RemoveCloneStr("Gun"), "Gun");
    EXPECT_EQ(CF::RemoveCloneStr("Gun(Clone)(Clone)"), "Gun(Clone)");
    // Whatever follows the last "(Clone)" goes too, here " 1".
    EXPECT_EQ(CF::RemoveCloneStr("baoxiang(Clone) 1"), "baoxiang");
}

TEST(CommonFunction, OnlineValuesAndUiTestComeFromTheirHooks) {
    EXPECT_EQ(CF::GetRozezaValue("FstVideo", 1), 1);  // no SDK hook: reported as 0
    EXPECT_FALSE(CF::IsTouchedGUIObjects());

    CF::SetRozezaValueHook([](std::string_view key) { return key == "Interval" ? 45 : 0; });
    CF::SetTouchedGUIObjectsHook([] { return true; });
    // The hook answers 0 for this key, which counts as no value, so the default 1 is returned.
    EXPECT_EQ(CF::GetRozezaValue("FstVideo", 1), 1);
    EXPECT_EQ(CF::GetRozezaValue("Interval", 30), 45);
    EXPECT_EQ(CF::GetRozezaValue("", 7), 7);
    EXPECT_TRUE(CF::IsTouchedGUIObjects());

    CF::SetRozezaValueHook(nullptr);
    CF::SetTouchedGUIObjectsHook(nullptr);
    EXPECT_EQ(CF::GetRozezaValue("Interval", 30), 30);
    EXPECT_FALSE(CF::IsTouchedGUIObjects());
}
