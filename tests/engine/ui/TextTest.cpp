/*
 * Checks the text path from bytes to mesh: UTF-8 decoding, font loading, line layout into glyph
 * quads, the growing glyph atlas, and the Text component with an outline. The layout tests share a
 * fixture that loads the shipped font afresh for each test, so atlas growth in one does not carry
 * over to another. Expected glyph sizes and positions are given with tolerances because they
 * depend on the font's own metrics.
 */
#include <gtest/gtest.h>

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

// Reads the whole file into memory. If the file cannot be opened the buffer stays empty, and
// FromBytes returns null for empty input, so callers must check the result.
std::shared_ptr<Font> LoadShippedFont() {
    const std::string path = (TestSupport::AssetsDir() / "Resources/Fonts/DejaVuSans.ttf").string();
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    return Font::FromBytes(std::move(bytes), path);
}

class TextLayoutFixture : public ::testing::Test {
protected:
    void SetUp() override {
        font = LoadShippedFont();
        // A fatal failure in SetUp makes gtest skip the test body, which keeps Lay from
        // dereferencing a null font.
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
    // In the malformed cases one U+FFFD stands for each rejected byte, and decoding resumes at the
    // following byte. The three surrogate bytes give three replacements and the x after them
    // survives.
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
    // One error per refused buffer, so the empty one is reported as well as the malformed one.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(TextLayoutFixture, WrapsAtSpacesAndAligns) {
    TextSettings s;
    s.fontSize = 40;
    Rect box{-200, -100, 400, 200};
    auto one = Lay("Play", box, s);
    EXPECT_EQ(one.lineCount, 1);
    EXPECT_EQ(one.quads.size(), 4u);

    auto wrapped = Lay("Wash every piece of dirt off the model", box, s);
    EXPECT_GT(wrapped.lineCount, 1);
    // The box ends at x = -200 + 400 = 200. The half unit allows for a glyph's edge reaching
    // slightly past its line width.
    for (const GlyphQuad& q : wrapped.quads) EXPECT_LE(q.max.x, box.x + box.width + 0.5f);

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
    // The quads follow the glyph shapes, so the blank space beside a letter keeps them a little
    // off the box edge; 6 units leave room for it.
    EXPECT_NEAR(left.quads.front().min.x, box.x, 6);
    EXPECT_NEAR(right.quads.back().max.x, box.x + box.width, 6);
    float l = mid.quads.front().min.x - box.x, r = box.x + box.width - mid.quads.back().max.x;
    EXPECT_NEAR(l, r, 4);
}

TEST_F(TextLayoutFixture, TruncatesLinesBelowTheBoxAndBestFitShrinks) {
    TextSettings s;
    s.fontSize = 40;
    Rect small{0, 0, 400, 60};  // room for one 40 px line
    auto cut = Lay("one\ntwo\nthree", small, s);
    // lineCount includes the lines that were cut off, while visibleLines counts those that remain.
    EXPECT_EQ(cut.lineCount, 3);
    EXPECT_EQ(cut.visibleLines, 1);
    s.verticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_EQ(Lay("one\ntwo\nthree", small, s).visibleLines, 3);

    s.bestFit = true;
    s.minSize = 8;
    s.maxSize = 80;
    s.verticalOverflow = VerticalWrapMode::Truncate;
    auto fit = Lay("one\ntwo\nthree", small, s);
    // Three lines share 60 units, at most 20 each, and a line is taller than its font size, so the
    // fitted size must fall below 20. The lower limit of 8 leaves room for that.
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
    EXPECT_NEAR(h, 29, 3);  // cap height of a 40 unit DejaVu glyph, in units
    // Taken after the first glyph is in the atlas, so the later comparison measures only what the
    // loop adds.
    uint64_t v = font->Version();
    s.pixelScale = 1;
    std::string many;
    for (uint32_t c = 0x21; c < 0x7F; ++c) many += static_cast<char>(c);
    // The 94 printable characters at five sizes need far more room than the atlas starts with. The
    // box is 100000 wide so that the string stays on one line and nothing is cut.
    for (int size = 60; size <= 140; size += 20) {
        s.fontSize = size;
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
    EXPECT_EQ(text->GetMesh().CurrentVertCount(), 7 * 4);  // the space draws nothing
    auto* outline = go->AddComponent<Outline>();
    outline->SetEffectColor({0, 0, 0, 1});
    // The outline adds four shifted copies to the original, so 5 × 7 glyphs × 4 corners = 140
    // vertices. The mesh is asked for again without an explicit rebuild, so adding the effect must
    // be enough to refresh it.
    EXPECT_EQ(text->GetMesh().CurrentVertCount(), 5 * 7 * 4);
    // The outline copies come first, so the text itself is drawn on top.
    EXPECT_EQ(text->GetMesh().Vertices().front().color, Color(0, 0, 0, 1));
    EXPECT_EQ(text->GetMesh().Vertices().back().color, Color::White());
}

}  // namespace
