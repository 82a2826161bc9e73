// The text formatter writes into the caller's buffer without allocating; StringFormatter
// allocates its result string only.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "CountingAllocator.h"
#include "framework/formatter/StringFormatter.h"
#include "framework/formatter/TextFormatter.h"

namespace {

using Extend::Formatter::TextFormatter;

// Runs each format call inside the allocation counter and then compares the text, so a call that
// writes nothing cannot pass. The arguments and callables are built beforehand, which keeps their
// own allocations out of the count.
TEST(TextFormatterAllocations, WriteAllocatesNothingForAnyArgumentKind) {
    SKIP_WITHOUT_ALLOCATION_COUNT();
    char buf[256];
    const std::string screen = "ShopUI";
    const std::string scene = "reward_double_coin_settlement_with_a_long_name";
    const std::string_view view = "success";
    struct Case {
        const char* name;
        std::function<int()> write;
        const char* expected;
    };
    const Case cases[] = {
        {"string", [&] { return TextFormatter::Write(buf, 0, "FirstOpen_{0}", screen); },
         "FirstOpen_ShopUI"},
        {"long strings", [&] { return TextFormatter::Write(buf, 0, "{0}_{1}", scene, view); },
         "reward_double_coin_settlement_with_a_long_name_success"},
        {"numbers",
         [&] {
             // {0:000} asks for at least three digits, and {1,12} right-aligns in twelve columns,
             // so the ten digits of 4000000000 get two leading spaces.
             return TextFormatter::Write(buf, 0, "Lv{0:000} id={1,12} {2:0.0}% {3}", 137,
                                         4000000000u, 99.125f, uint8_t{7});
         },
         "Lv137 id=  4000000000 99.1% 7"},
        {"six arguments and braces",
         [&] {
             // A negative width aligns left: "ShopUI" has six letters and gets four spaces.
             // Doubled braces print one brace, so {{{4}}} puts the fifth argument in braces.
             return TextFormatter::Write(buf, 0, "{0,-10}|{1}|{2}|{3:00.000}|{{{4}}}|{5}", screen,
                                         -42, 12u, 3.14159f, view, uint8_t{255});
         },
         "ShopUI    |-42|12|03.141|{success}|255"},
        {"cut at the buffer's end",
         [&] { return TextFormatter::Write(std::span<char>(buf, 8), 0, "{0}", scene); },
         "reward_d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int length = 0;
        EXPECT_EQ(AllocCount::During([&] { length = c.write(); }), 0);
        // Built outside the counted call, since this string may allocate. The returned length
        // marks the end of the text; in the cut case it is 8, the size of the span.
        EXPECT_EQ(std::string(buf, size_t(length)), c.expected);
    }
}

TEST(TextFormatterAllocations, StringFormatterAllocatesOnlyItsResult) {
    SKIP_WITHOUT_ALLOCATION_COUNT();
    const std::string scene = "reward_double_coin_settlement";
    // Declared outside the counted calls so the results survive for the comparisons below.
    std::string shortText, longText;
    // A short result fits the string's own storage; a long one takes one block.
    EXPECT_EQ(AllocCount::During([&] { shortText = StringFormatter::Format("{0}_{1}", 7, 9); }), 0);
    // The result has 37 characters, too long for the storage inside the string object, hence one
    // block.
    EXPECT_EQ(AllocCount::During(
                  [&] { longText = StringFormatter::Format("{0}_{1}", scene, "success"); }),
              1);
    EXPECT_EQ(shortText, "7_9");
    EXPECT_EQ(longText, "reward_double_coin_settlement_success");
}

}  // namespace
