/*
 * Checks the text form of a list of surface points in both directions, and the repeating of such a
 * list. Reading and writing are first held against fixed cases, then joined in round trips, where
 * written text must read back as the same points in the same order. The locale test changes a
 * setting of the whole process and puts it back before it checks anything. Random input comes from
 * a fixed seed, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <random>

#include "engine/log/Log.h"
#include "washing/PointList.h"

namespace {

using GameLogic::Flux::SurfacePoint;
namespace PointList = GameLogic::Flux::PointList;

TEST(PointListRead, ReadingRuleCases) {
    struct Case {
        const char* text;
        bool ok;
        std::vector<SurfacePoint> points;
    };
    const Case cases[] = {
        {"", true, {}},
        {"1,2,3", true, {{1, 2, 3}}},
        {"1,2,3;", true, {{1, 2, 3}}},
        {"0.5,-1.25,1E-05;2,3,4;", true, {{0.5f, -1.25f, 0.00001f}, {2, 3, 4}}},
        {"1,2,3,9;", true, {{1, 2, 3}}},
        {"1.234568E+07,-0,0.0001;", true, {{12345680.0f, 0, 0.0001f}}},
        {"1,2,3;;", false, {}},    // only the last empty piece is dropped
        {";1,2,3;", false, {}},    // an empty first entry
        {"1,2;", false, {}},       // fewer than three numbers
        {"1,2,;", false, {}},      // an empty number
        {"1,x,3;", false, {}},     // a number that does not parse
        {"1,2,3 ;", false, {}},    // no whitespace allowed inside a number
        {"1,2,nan;", false, {}},   // not a finite position
        {"1,2,1e99;", false, {}},  // out of float range
    };
    for (const Case& c : cases) {
        Engine::LogCapture log;
        std::vector<SurfacePoint> got;
        bool ok = PointList::Read(c.text, got);
        EXPECT_EQ(ok, c.ok) << c.text;
        // A refused text must log exactly one error and an accepted one none; the capture is made
        // anew for each case, so counts don't add up.
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), c.ok ? 0 : 1) << c.text;
        if (c.ok) {
            EXPECT_EQ(got, c.points) << c.text;
        }
    }
}

// Seven significant digits with trailing zeros dropped. The exponent form starts at 1E+07 and,
// going down, between 0.0001 and 0.00001, so 1234567 stays plain while 12345678 becomes
// 1.234568E+07.
TEST(PointListWrite, GeneralFloatFormat) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.1f, "0.1"},
        {1.2345678f, "1.234568"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {12345678.f, "1.234568E+07"},
        {1.f, "1"},
        {-1.25f, "-1.25"},
        {1234567.f, "1234567"},
        {10000000.f, "1E+07"},
        {100.f, "100"},
        {0.f, "0"},
        {-0.000123456789f, "-0.0001234568"},
        {3.0e-38f, "3E-38"},
    };
    for (const Case& c : cases) EXPECT_EQ(PointList::FormatFloat(c.value), c.text);
    std::vector<SurfacePoint> pts = {{0.5f, -1.25f, 0.00001f}, {2, 3, 4}};
    EXPECT_EQ(PointList::Write(pts), "0.5,-1.25,1E-05;2,3,4;");
}

TEST(PointListWrite, DecimalPointWhateverTheLocale) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale call may overwrite the string the pointer refers to.
    std::string saved = previous ? previous : "C";
    bool switched = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8");
    const std::string decimalPoint = std::localeconv()->decimal_point;
    std::vector<SurfacePoint> pts = {{0.25f, -1.5f, 2.75f}};
    std::string text = PointList::Write(pts);
    std::vector<SurfacePoint> back;
    bool ok = PointList::Read(text, back);
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(text, "0.25,-1.5,2.75;");
    EXPECT_TRUE(ok);
    EXPECT_EQ(back, pts);
    // The checks above have already run and still count; without a switch they say nothing about a
    // comma locale, so the test ends as skipped, not passed.
    if (!switched)
        GTEST_SKIP() << "no comma-decimal locale installed; checked in the C locale only";
    EXPECT_EQ(decimalPoint, ",") << "the locale switched to writes numbers with a comma";
}

TEST(PointListWrite, RoundTripKeepsOrderToSevenDigits) {
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> mag(-8, 8);
    std::uniform_real_distribution<float> unit(-1, 1);
    std::vector<SurfacePoint> pts;
    for (int i = 0; i < 2000; ++i) {
        // Magnitudes run from 1e-8 to 1e8, so both plain and exponent forms occur.
        auto v = [&] { return unit(gen) * std::pow(10.0f, mag(gen)); };
        pts.push_back({v(), v(), v()});
    }
    std::vector<SurfacePoint> back;
    ASSERT_TRUE(PointList::Read(PointList::Write(pts), back));
    ASSERT_EQ(back.size(), pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        const float a[3] = {pts[i].x, pts[i].y, pts[i].z};
        const float b[3] = {back[i].x, back[i].y, back[i].z};
        // Rounding to seven digits is off by at most 5e-7 of the value, worst for a mantissa near
        // 1; reading into a float adds about 6e-8, which still fits in 6e-7.
        for (int k = 0; k < 3; ++k) ASSERT_NEAR(b[k], a[k], std::fabs(a[k]) * 6e-7f) << i;
    }
}

// Repeating a list for play at scale: the original points first and untouched, then each copy
// in the list's order, every coordinate within the jitter of its original and not all of them on
// it; the same on every call; one time or fewer leaves the list alone.
TEST(PointListRepeat, CopiesFollowTheListWithinTheJitter) {
    const std::vector<SurfacePoint> list = {{1, 2, 3}, {-4, 0.5f, 9}, {0, 0, 0}};
    for (int times : {-1, 0, 1}) {
        std::vector<SurfacePoint> same = list;
        PointList::Repeat(same, times, 0.01f);
        EXPECT_EQ(same, list) << times;
    }
    std::vector<SurfacePoint> empty;
    PointList::Repeat(empty, 5, 0.01f);
    EXPECT_TRUE(empty.empty());

    std::vector<SurfacePoint> pts = list;
    PointList::Repeat(pts, 4, 0.01f);
    ASSERT_EQ(pts.size(), list.size() * 4);
    int moved = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        // With three points, row 7 is point 1 of the second copy: 7 % 3 = 1.
        const SurfacePoint& from = list[i % list.size()];
        if (i < list.size()) {
            EXPECT_EQ(pts[i], from) << i;
        }
        const float d[3] = {pts[i].x - from.x, pts[i].y - from.y, pts[i].z - from.z};
        for (float v : d) {
            // The slack covers float rounding: near 9 a sum may be off by about 4.8e-7, and the
            // slack is 1e-6.
            EXPECT_LE(std::fabs(v), 0.01f * 1.0001f) << i;
            moved += v != 0;
        }
    }
    // Three copies of three points with three coordinates make 27, so at least 25 must have moved.
    EXPECT_GT(moved, 3 * 3 * 3 - 3);  // nearly every coordinate of every copy moved
    for (size_t c = 1; c < 4; ++c) {
        for (size_t d = c + 1; d < 4; ++d) EXPECT_NE(pts[c * 3], pts[d * 3]);  // copies differ
    }

    // A jitter that carried on from the previous call's random state would fail here.
    std::vector<SurfacePoint> again = list;
    PointList::Repeat(again, 4, 0.01f);
    EXPECT_EQ(again, pts);
}

}  // namespace
