/*
 * Checks a formatter that writes straight into a caller's character buffer and returns the length
 * reached. Placeholders take an index, an optional width and an optional format, and malformed
 * text, bad indexes and unsupported types throw different errors. Fmt gives the tests a roomy
 * buffer and returns a string, while the buffer test uses eight characters to see what is cut.
 * StringFormatter is the same formatter over a shared buffer.
 */
#include "framework/formatter/TextFormatter.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "framework/formatter/StringFormatter.h"

using Extend::Formatter::FormatError;
using Extend::Formatter::FormatIndexError;
using Extend::Formatter::FormatTypeError;
using Extend::Formatter::TextFormatter;

namespace {

template <class... Args>
std::string Fmt(std::string_view format, const Args&... args) {
    char buf[128];
    int length = TextFormatter::Write(buf, 0, format, args...);
    // The returned length marks the end of the text; nothing here relies on a terminating zero.
    return std::string(buf, static_cast<std::size_t>(length));
}

struct Case {
    std::string got;
    std::string expected;
};

}  // namespace

TEST(TextFormatter, WritesPlaceholdersOfEveryType) {
    const std::string shop = "ShopUI";
    // Fill and width are applied in turn: {0,6:000} with -7 first becomes 007, then -007 with its
    // sign, and two spaces bring it to 6. In {{{0}}} the doubled braces give one literal brace on
    // either side of the value.
    const Case cases[] = {
        {Fmt("FirstOpen_{0}", shop), "FirstOpen_ShopUI"},
        {Fmt("{0}_{1}", std::string("reward"), "start"), "reward_start"},
        {Fmt("plain text"), "plain text"},
        {Fmt("{{{0}}}", 1), "{1}"},
        {Fmt("{1}{0}{1}", 1, 2), "212"},
        {Fmt("{0}{1}{2}{3}{4}{5}", 0, 1, 2, 3, 4, 5), "012345"},
        // Integers: sign, zero or space fill, width.
        {Fmt("{0:000}", 7), "007"},
        {Fmt("{0:000}", -7), "-007"},
        {Fmt("{0,5}", 42), "   42"},
        {Fmt("{0,6:000}", -7), "  -007"},
        {Fmt("{0:###}", 7), "  7"},
        {Fmt("{0,-5}", 42), "42"},  // right padding is for strings only
        {Fmt("{0}", INT_MIN), "-2147483648"},
        {Fmt("{0}", uint8_t{255}), "255"},
        {Fmt("{0}", uint32_t{4294967295u}), "4294967295"},
        // Floats: fraction digits cut off, 2 by default.
        {Fmt("{0:0.00}", 3.14159f), "3.14"},
        {Fmt("{0}", 2.5f), "2.50"},
        {Fmt("{0:0.0}", 2.99f), "2.9"},
        {Fmt("{0:00.000}", 3.14159f), "03.141"},
        {Fmt("{0,8}", 3.14159f), "    3.14"},
        {Fmt("{0}", -1.25f), "-1.25"},
        {Fmt("{0}", -0.5f), "-0.50"},
        {Fmt("{0}", 2.999f), "2.99"},
        // 2.05f is 2.04999995..., but the scaled fraction is taken in 32-bit floats: 205.
        {Fmt("{0}", 2.05f), "2.05"},
        // Strings: left and right padding.
        {Fmt("{0,-6}|", "ab"), "ab    |"},
        {Fmt("{0,6}|", "ab"), "    ab|"},
        {Fmt("[{0:}]", "x"), "[x]"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(TextFormatter, MalformedFormatsThrow) {
    EXPECT_THROW(Fmt("a}b"), FormatError);
    EXPECT_THROW(Fmt("{0", 1), FormatError);
    EXPECT_THROW(Fmt("{0,3:00", 1), FormatError);
    // Indexes 0 to 5 are valid however many arguments are passed. 6 is therefore an index error,
    // while {1} with a single argument is in range but empty and counts as a type error.
    EXPECT_THROW(Fmt("{6}", 0, 1, 2, 3, 4, 5), FormatIndexError);
    EXPECT_THROW(Fmt("{-1}", 0), FormatIndexError);
    EXPECT_THROW(Fmt("{1}", 0), FormatTypeError);    // not supplied
    EXPECT_THROW(Fmt("{0}", 1.0), FormatTypeError);  // double has no converter
    EXPECT_THROW(Fmt("{0}", true), FormatTypeError);
    EXPECT_NO_THROW(Fmt("{1}", 1.0, 2));  // an unusable type is fine while unreferenced

    // EXPECT_THROW checks only the type, so the cases below catch the exception to compare its
    // text, and FAIL is reached if nothing was thrown.
    try {
        Fmt("{0}}", 1);
        FAIL();
    } catch (const FormatError& e) {
        EXPECT_STREQ(e.what(), "You must escape curly braces");
    }
    try {
        Fmt("{12}", 1);
        FAIL();
    } catch (const FormatIndexError& e) {
        EXPECT_STREQ(e.what(), "12");
    }
    try {
        // No argument is passed, yet the missing brace is what gets reported.
        Fmt("x{0");
        FAIL();
    } catch (const FormatError& e) {
        EXPECT_STREQ(e.what(), "Invalid format. Missing '}'?");
    }
}

TEST(TextFormatter, StopsAtTheEndOfTheBuffer) {
    char buf[8];
    struct BufCase {
        int length;
        // In the results of run this holds the text actually written; the loop compares it with
        // the text of the case.
        std::string expected;
    };
    const auto run = [&](std::string_view format, auto... args) {
        // Wipes the previous case, so a length that is too large would show up as # in the result.
        std::fill(std::begin(buf), std::end(buf), '#');
        int length = TextFormatter::Write(buf, 0, format, args...);
        return BufCase{length, std::string(buf, static_cast<std::size_t>(length))};
    };
    // Text and strings are cut to what fits, but a number goes in whole or not at all. After abcde
    // three places are left: 123 fills them and the x is dropped, while 12345 and 1.50 are too
    // long and the length stays 5.
    const struct {
        BufCase got;
        int length;
        std::string text;
    } cases[] = {
        {run("0123456789"), 8, "01234567"},
        {run("abc{0}", std::string("defghij")), 8, "abcdefgh"},
        {run("abcde{0}", 12345), 5, "abcde"},  // the number does not fit: left out
        {run("abcde{0}x", 123), 8, "abcde123"},
        {run("abcde{0}", 1.5f), 5, "abcde"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.got.length, c.length);
        EXPECT_EQ(c.got.expected, c.text);
    }
}

TEST(StringFormatter, FormatsThroughTheSharedBuffer) {
    EXPECT_EQ(StringFormatter::Format("{0}_{1}", "Shop", 3), "Shop_3");
    EXPECT_EQ(StringFormatter::Write("{{x}}"), "{x}");
    const std::string longText(2000, 'a');
    // The shared buffer ends at 1024 characters, so a longer result is cut without an error.
    EXPECT_EQ(StringFormatter::Format("{0}", longText).size(), 1024u);
}
