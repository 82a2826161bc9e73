/*
 * Checks how strings become glyph quads: UTF-8 decoding, font loading, line breaking, alignment,
 * truncation, best fit, atlas growth and the mesh of the text component. Most tests load a real
 * font from disk, run the layout on a text, a box and a settings value, and then read line counts
 * and quad edges from the result. The settings are reused and changed between calls, so the order
 * of the steps within a test matters. Log output is captured where an error line is part of the
 * expected behaviour.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "UiTestScene.h"
#include "engine/log/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "support/TestAssets.h"

using namespace UiTest;

namespace {

// Reads the whole file into memory and hands the bytes over. A file that can't be opened yields no
// bytes, which the font refuses with null, so callers assert on the result before using it.
std::shared_ptr<Font> LoadShippedFont() {
    const std::string path = (TestSupport::AssetsDir() / "Resources/Fonts/DejaVuSans.ttf").string();
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    return Font::FromBytes(std::move(bytes), path);
}

// Loads a new font for each test, so the atlas growth caused by one test can't reach the next.
class TextLayoutFixture : public ::testing::Test {
protected:
    void SetUp() override {
        font = LoadShippedFont();
        // A fatal failure here makes the test framework skip the test body, so the bodies may use
        // the font without a check.
        ASSERT_NE(font, nullptr);
    }
    TextLayoutResult Lay(std::string_view text, Rect r, TextSettings s) {
        return LayoutText(*font, text, r, s);
    }
    std::shared_ptr<Font> font;
};

TEST(Utf8, MalformedSequencesBecomeReplacementCharacters) {
    struct Case {
        std::string in;
        std::vector<uint32_t> out;
    };
    // A valid sequence gives one code point: E2 82 AC carries the bits 2, 02 and 2C, which join to
    // 20AC. In the overlong and surrogate cases every byte gives a replacement of its own, and
    // decoding goes on with the next character, as the trailing x and z show.
    const Case cases[] = {
        {"Ab", {'A', 'b'}},
        {"\xC3\xA9", {0xE9}},                              // é
        {"\xE2\x82\xAC", {0x20AC}},                        // €
        {"\xF0\x9F\x98\x80", {0x1F600}},                   // four bytes
        {"\xC3", {0xFFFD}},                                // cut short
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},                    // overlong
        {"\xED\xA0\x80x", {0xFFFD, 0xFFFD, 0xFFFD, 'x'}},  // surrogate
        {"a\xFFz", {'a', 0xFFFD, 'z'}},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.in), c.out) << c.in;
}

TEST(FontLoading, GarbageIsRefusedWithALogLine) {
    LogCapture log;
    EXPECT_EQ(Font::FromBytes({1, 2, 3, 4}, "Fonts/Broken"), nullptr);
    EXPECT_EQ(Font::FromBytes({}, "Fonts/Empty"), nullptr);
    // One error for each refused buffer, the short one and the empty one.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(TextLayoutFixture, WrapsAtSpacesAndAligns) {
    TextSettings s;
    s.fontSize = 40;
    // The box is centred on the origin, so its right edge is -200 + 400 = 200 and a wrapped quad
    // may reach 200.5 at most.
    Rect box{-200, -100, 400, 200};
    auto one = Lay("Play", box, s);
    EXPECT_EQ(one.lineCount, 1);
    EXPECT_EQ(one.quads.size(), 4u);

    auto wrapped = Lay("Wash every piece of dirt off the model", box, s);
    EXPECT_GT(wrapped.lineCount, 1);
    for (const GlyphQuad& q : wrapped.quads) EXPECT_LE(q.max.x, box.x + box.width + 0.5f);

    // With horizontal overflow the width no longer breaks lines, so the sentence that wrapped
    // above stays on one.
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(Lay("Wash every piece of dirt off the model", box, s).lineCount, 1);

    // Alignment: left starts at the box's left edge, right ends at its right edge, centred
    // text has equal margins.
    s.alignment = TextAnchor::MiddleLeft;
    auto left = Lay("Hi", box, s);
    s.alignment = TextAnchor::MiddleRight;
    auto right = Lay("Hi", box, s);
    s.alignment = TextAnchor::MiddleCenter;
    auto mid = Lay("Hi", box, s);
    EXPECT_NEAR(left.quads.front().min.x, box.x, 6);
    EXPECT_NEAR(right.quads.back().max.x, box.x + box.width, 6);
    // The left and right margins of the centred text; the tolerance leaves room for the blank
    // space beside each glyph.
    float l = mid.quads.front().min.x - box.x, r = box.x + box.width - mid.quads.back().max.x;
    EXPECT_NEAR(l, r, 4);
}

// Chinese has no spaces: lines break between characters, but never so that a line starts with
// closing punctuation ("，", "！") or ends with opening punctuation; Latin words stay whole.
TEST(CjkLineBreaking, BreaksBetweenCharactersAndKeepsPunctuationOnTheLineBefore) {
    const std::string path =
        (TestSupport::GeneratedResourcesDir() / "Lang/zh/Fonts/DejaVuSans.ttf").string();
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    std::shared_ptr<Font> font = Font::FromBytes(std::move(bytes), path);
    ASSERT_NE(font, nullptr);
    const std::u32string noStart = U"，。！？、：；）」%";
    const std::u32string noEnd = U"（「";
    struct Case {
        std::string text;
    };
    const Case cases[] = {
        {"在屏幕上拖动，开始冲洗吧！"},
        {"版本 1.0\n\n一款轻松解压的清洗游戏：拖动瞄准水枪，推向一侧就能转动模型。"},
        {"看个视频，领走这款皮肤！"},
        {"Get 5倍领取（水枪）Play Again"},
    };
    TextSettings s;
    s.fontSize = 40;
    for (const Case& c : cases) {
        // A quad's charIndex counts code points, not bytes, so the characters are looked up in the
        // decoded text.
        const std::vector<uint32_t> cps = DecodeUtf8(c.text);
        // Every width from two characters to the whole text on one line.
        for (float width = 80; width <= 1200; width += 7) {
            SCOPED_TRACE(c.text + " at width " + std::to_string(width));
            const TextLayoutResult r = LayoutText(*font, c.text, {0, 0, width, 2000}, s);
            // No line seen yet. The first quad then skips the break checks, which need a quad
            // before it in last.
            int line = -1;
            const GlyphQuad* last = nullptr;
            for (const GlyphQuad& q : r.quads) {
                EXPECT_LE(q.max.x, width + 0.5f);
                if (q.line != line) {
                    if (line >= 0) {
                        EXPECT_EQ(noStart.find(static_cast<char32_t>(cps[q.charIndex])),
                                  std::u32string::npos);
                        EXPECT_EQ(noEnd.find(static_cast<char32_t>(cps[last->charIndex])),
                                  std::u32string::npos);
                        // "Again" or "Play" never split inside the word.
                        auto latin = [](uint32_t cp) {
                            // The range test must come first: isalpha is undefined for values that
                            // don't fit an unsigned char, such as Chinese code points.
                            return cp < 0x80 && std::isalpha(static_cast<int>(cp));
                        };
                        // Looks at the preceding character of the text, not the preceding quad,
                        // because a space has no quad. When "Again" starts a line the character
                        // before it is a space, so this is false.
                        const bool insideWord = q.charIndex > 0 && latin(cps[q.charIndex]) &&
                                                latin(cps[q.charIndex - 1]);
                        // In boxes of 200 units or less a split word is tolerated.
                        EXPECT_FALSE(insideWord && width > 200);
                    }
                    line = q.line;
                }
                last = &q;
            }
        }
        // Narrower than the text: it takes more than one line.
        EXPECT_GT(LayoutText(*font, c.text, {0, 0, 160, 2000}, s).lineCount, 1);
    }
}

// The two characters occur five times over both calls, yet only two errors are expected, so the
// second call must not report again what the first one did.
TEST_F(TextLayoutFixture, AMissingGlyphIsLoggedOncePerCharacter) {
    LogCapture log;
    TextSettings s;
    Lay("过关 过关!", {0, 0, 400, 100}, s);
    Lay("过", {0, 0, 400, 100}, s);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no glyph for U+8FC7"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no glyph for U+5173"));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(TextLayoutFixture, TruncatesLinesBelowTheBoxAndBestFitShrinks) {
    TextSettings s;
    s.fontSize = 40;
    Rect small{0, 0, 400, 60};  // room for one 40 px line
    auto cut = Lay("one\ntwo\nthree", small, s);
    // lineCount includes the lines that were cut off; visibleLines counts just those that are
    // kept.
    EXPECT_EQ(cut.lineCount, 3);
    EXPECT_EQ(cut.visibleLines, 1);
    s.verticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_EQ(Lay("one\ntwo\nthree", small, s).visibleLines, 3);

    s.bestFit = true;
    s.minSize = 8;
    s.maxSize = 80;
    s.verticalOverflow = VerticalWrapMode::Truncate;
    auto fit = Lay("one\ntwo\nthree", small, s);
    // Three lines share a height of 60, at most 20 each, so the fitted size must fall below 20.
    // Truncation was switched back on above, so three visible lines prove that they really fit.
    EXPECT_LT(fit.fontSize, 20);
    EXPECT_EQ(fit.visibleLines, 3);
}

TEST_F(TextLayoutFixture, GlyphsRasteriseAtTheScreenSizeAndTheAtlasGrows) {
    TextSettings s;
    s.fontSize = 40;
    s.pixelScale = 2;  // a canvas drawn at twice its reference size
    auto big = Lay("A", {0, 0, 400, 200}, s);
    ASSERT_EQ(big.quads.size(), 1u);
    // The quad stays in canvas units while its bitmap is twice as many pixels.
    float h = big.quads[0].max.y - big.quads[0].min.y;
    // A quad measured in pixels would be about 58 high and fail here.
    EXPECT_NEAR(h, 29, 3);  // cap height of a 40 unit DejaVu glyph, in units
    // Taken after the first glyph, so that a higher version later comes from the loop below.
    uint64_t v = font->Version();
    s.pixelScale = 1;
    std::string many;
    // The 94 printable ASCII characters without the space. At the five sizes from 60 to 140 they
    // make 470 different bitmaps to store.
    for (uint32_t c = 0x21; c < 0x7F; ++c) many += static_cast<char>(c);
    for (int size = 60; size <= 140; size += 20) {
        s.fontSize = size;
        // The very wide box keeps the characters from wrapping and so from being truncated.
        Lay(many, {0, 0, 100000, 1000}, s);
    }
    EXPECT_GT(font->Version(), v);  // the atlas grew
    EXPECT_GT(font->AtlasHeight(), 512);
}

TEST_F(UiScene, TextComponentBuildsOneQuadPerVisibleGlyphWithOutline) {
    auto font = LoadShippedFont();
    ASSERT_NE(font, nullptr);
    Canvas* c = MakeCanvas("Canvas", 0);
    GameObject* go = MakeRect("Label", c->gameObject(), {0, 0}, {600, 100});
    auto* text = go->AddComponent<Text>();
    text->SetFont(font);
    text->SetText("Level 12");
    // "Level 12" has eight characters, seven of them visible, with four vertices each: 28.
    EXPECT_EQ(text->GetMesh().CurrentVertCount(), 7 * 4);  // the space draws nothing
    auto* outline = go->AddComponent<Outline>();
    outline->SetEffectColor({0, 0, 0, 1});
    // Four outline copies plus the text itself: 5 * 28 = 140 vertices. The mesh must follow the
    // added component without a frame being run.
    EXPECT_EQ(text->GetMesh().CurrentVertCount(), 5 * 7 * 4);
    // The outline copies come first, so the text itself is drawn on top.
    EXPECT_EQ(text->GetMesh().Vertices().front().color, Color(0, 0, 0, 1));
    EXPECT_EQ(text->GetMesh().Vertices().back().color, Color::White());
}

}  // namespace
