#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Engine::UI {
namespace {

struct Line {
    size_t begin = 0, end = 0;  // code point range, trailing spaces excluded
    float width = 0;            // pixels
};

// Kerning with the following code point is part of the advance, so wrapping, measuring and placing
// all move the pen by the same amount.
float Advance(Font& font, const std::vector<uint32_t>& cps, size_t i, int px) {
    float a = font.Advance(cps[i], px);
    if (i + 1 < cps.size()) a += font.Kerning(cps[i], cps[i + 1], px);
    return a;
}

float RangeWidth(Font& font, const std::vector<uint32_t>& cps, size_t b, size_t e, int px) {
    float w = 0;
    for (size_t i = b; i < e; ++i) w += Advance(font, cps, i, px);
    return w;
}

// Ideographs, kana and full-width forms: text in these scripts has no spaces, and a line may
// break between any two of its characters.
bool IsCjk(uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Closing punctuation that must stay on the line of the character before it.
constexpr uint32_t kNoLineStart[] = {0xFF0C, 0x3002, 0x3001, 0xFF01, 0xFF1F, 0xFF1B, 0xFF1A,
                                     0xFF09, 0x300D, 0x300F, 0x300B, 0x3009, 0x3011, 0x2026,
                                     0xFF05, 0x201D, 0x2019, 0x30FC, ',',    '.',    '!',
                                     '?',    ';',    ':',    ')',    '%'};
// Opening punctuation that must stay on the line of the character after it.
constexpr uint32_t kNoLineEnd[] = {0xFF08, 0x300C, 0x300E, 0x300A, 0x3008,
                                   0x3010, 0x201C, 0x2018, '('};

template <size_t N>
bool OneOf(const uint32_t (&set)[N], uint32_t c) {
    return std::find(std::begin(set), std::end(set), c) != std::end(set);
}

// True when a line may end between `before` and `after` without a space: next to a CJK
// character, unless punctuation forbids it.
bool CanBreakBetween(uint32_t before, uint32_t after) {
    if (OneOf(kNoLineStart, after) || OneOf(kNoLineEnd, before)) return false;
    return IsCjk(before) || IsCjk(after);
}

// Splits into lines; maxWidth <= 0 means no wrapping. A line breaks at the last space, or
// between the last two CJK characters that may be split, before the first character that does
// not fit; with neither, right before that character.
std::vector<Line> BreakLines(Font& font, const std::vector<uint32_t>& cps, float maxWidth, int px) {
    constexpr size_t kNone = std::string_view::npos;
    std::vector<Line> lines;
    size_t i = 0, n = cps.size();
    while (true) {
        size_t paraEnd = i;
        while (paraEnd < n && cps[paraEnd] != '\n') ++paraEnd;
        // One paragraph [i, paraEnd).
        size_t lineBegin = i;
        while (true) {
            if (maxWidth <= 0) {
                lines.push_back({lineBegin, paraEnd, 0});
                break;
            }
            float w = 0;
            size_t j = lineBegin;
            size_t breakEnd = kNone, breakNext = kNone;  // the last place the line may end
            bool broke = false;
            while (j < paraEnd) {
                float a = Advance(font, cps, j, px);
                if (cps[j] == ' ') {
                    breakEnd = j;
                    breakNext = j + 1;
                } else if (j > lineBegin && CanBreakBetween(cps[j - 1], cps[j])) {
                    breakEnd = breakNext = j;
                }
                if (w + a > maxWidth && cps[j] != ' ' && j > lineBegin) {
                    size_t end = breakEnd != kNone ? breakEnd : j;
                    lines.push_back({lineBegin, end, 0});
                    lineBegin = breakNext != kNone ? breakNext : j;
                    while (lineBegin < paraEnd && cps[lineBegin] == ' ') ++lineBegin;
                    broke = true;
                    break;
                }
                w += a;
                ++j;
            }
            if (!broke) {
                lines.push_back({lineBegin, paraEnd, 0});
                break;
            }
            if (lineBegin >= paraEnd) break;
        }
        if (paraEnd >= n) break;
        i = paraEnd + 1;
    }
    for (Line& l : lines) {
        while (l.end > l.begin && cps[l.end - 1] == ' ') --l.end;
        l.width = RangeWidth(font, cps, l.begin, l.end, px);
    }
    return lines;
}

// Rounds to the nearest whole pixel and never below 1: size 15 at scale 1.5 is 22.5 and becomes
// 23.
int PixelSize(int fontSize, float scale) {
    return std::max(1, static_cast<int>(std::lround(fontSize * scale)));
}

// Tries one font size by breaking the lines again at that size. The half pixel of slack absorbs
// rounding in the font metrics. The width test matters mostly without wrapping, where a line can
// have any length.
bool Fits(Font& font, const std::vector<uint32_t>& cps, Rect rect, const TextSettings& s,
          int size) {
    int px = PixelSize(size, s.pixelScale);
    float wrapWidth =
        s.horizontalOverflow == HorizontalWrapMode::Wrap ? rect.width * s.pixelScale : 0;
    auto lines = BreakLines(font, cps, wrapWidth, px);
    float lineH = font.Metrics(px).LineHeight() * s.lineSpacing;
    float height = lineH * static_cast<float>(lines.size());
    if (height > rect.height * s.pixelScale + 0.5f) return false;
    for (const Line& l : lines)
        if (l.width > rect.width * s.pixelScale + 0.5f) return false;
    return true;
}

}  // namespace

TextLayoutResult LayoutText(Font& font, std::string_view utf8, Rect rect, const TextSettings& s) {
    TextLayoutResult out;
    std::vector<uint32_t> cps = DecodeUtf8(utf8);
    int size = s.fontSize;
    if (s.bestFit) {
        int lo = std::max(1, s.minSize), hi = std::max(lo, s.maxSize);
        size = lo;
        // Binary search, which relies on smaller sizes fitting whenever a larger one does. From 10
        // to 40 it tries 25 first, then continues in 26 to 40 if that fits or in 10 to 24 if not.
        while (lo <= hi) {  // largest size that fits; the minimum when none does
            int mid = (lo + hi) / 2;
            if (Fits(font, cps, rect, s, mid)) {
                size = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    out.fontSize = size;
    // The scale is a divisor below, so zero or a negative value is replaced by 1.
    float scale = s.pixelScale > 0 ? s.pixelScale : 1;
    int px = PixelSize(size, scale);
    float wrapWidth = s.horizontalOverflow == HorizontalWrapMode::Wrap ? rect.width * scale : 0;
    std::vector<Line> lines = BreakLines(font, cps, wrapWidth, px);
    FontMetrics m = font.Metrics(px);
    float lineH = m.LineHeight() * s.lineSpacing;
    out.lineCount = static_cast<int>(lines.size());

    // Pixel space with the rectangle's bottom-left corner at the origin.
    float rw = rect.width * scale, rh = rect.height * scale;
    size_t visible = lines.size();
    if (s.verticalOverflow == VerticalWrapMode::Truncate) {
        // Whole lines only: a line whose glyph box would reach below the rectangle is dropped.
        float usable = rh - (m.ascent + m.descent);
        // The first line needs only its ascent and descent, each further one a full lineH. With a
        // height of 100, a glyph box of 20 and lineH 25, usable is 80 and 4 lines fit, taking 95.
        // The extra 0.001 keeps an exact fit from being rounded down.
        visible = usable < -0.5f
                      ? 0
                      : std::min(lines.size(), static_cast<size_t>(usable / lineH + 1.001f));
    }
    out.visibleLines = static_cast<int>(visible);
    float blockH = visible > 0 ? lineH * static_cast<float>(visible - 1) + m.ascent + m.descent : 0;
    // Depends on the order of the TextAnchor values: MiddleRight is 5, which gives column 2 and
    // row 1.
    int col = static_cast<int>(s.alignment) % 3;  // 0 left, 1 centre, 2 right
    int row = static_cast<int>(s.alignment) / 3;  // 0 upper, 1 middle, 2 lower
    // For a height of 100 and a block of 60, the top edge lies at 100, 80 or 60.
    float top = row == 0 ? rh : row == 1 ? (rh + blockH) * 0.5f : blockH;
    float maxW = 0;
    for (const Line& l : lines) maxW = std::max(maxW, l.width);
    // Counts all lines, including those dropped by truncation, so a caller can learn the size the
    // full text needs.
    out.preferredSize = {
        maxW / scale,
        (lineH * static_cast<float>(std::max<size_t>(lines.size(), 1) - 1) + m.ascent + m.descent) /
            scale};

    for (size_t li = 0; li < visible; ++li) {
        const Line& l = lines[li];
        // Whole-pixel baselines keep the glyph bitmaps aligned with the screen pixels.
        float baseline = std::round(top - m.ascent - lineH * static_cast<float>(li));
        float x = col == 0 ? 0 : col == 1 ? (rw - l.width) * 0.5f : rw - l.width;
        x = std::round(x);
        for (size_t i = l.begin; i < l.end; ++i) {
            const Glyph& g = font.GetGlyph(cps[i], px);
            if (g.width > 0) {
                // Only the drawn position is rounded; x keeps its fraction, so rounding errors do
                // not add up along the line.
                float gx = std::round(x) + static_cast<float>(g.x0);
                float gyTop = baseline - static_cast<float>(g.y0);
                GlyphQuad q;
                q.min = {rect.x + gx / scale, rect.y + (gyTop - g.height) / scale};
                q.max = {rect.x + (gx + g.width) / scale, rect.y + gyTop / scale};
                // Atlas pixels for now: the atlas may still grow while this text is laid out.
                q.uvMin = {static_cast<float>(g.atlasX), static_cast<float>(g.atlasY + g.height)};
                q.uvMax = {static_cast<float>(g.atlasX + g.width), static_cast<float>(g.atlasY)};
                q.charIndex = static_cast<int>(i);
                q.line = static_cast<int>(li);
                out.quads.push_back(q);
            }
            x += Advance(font, cps, i, px);
        }
    }
    // Read after the last GetGlyph call, so the divisor is the atlas size that holds every glyph
    // of this text.
    float aw = static_cast<float>(font.AtlasWidth()), ah = static_cast<float>(font.AtlasHeight());
    for (GlyphQuad& q : out.quads) {
        q.uvMin = {q.uvMin.x / aw, q.uvMin.y / ah};
        q.uvMax = {q.uvMax.x / aw, q.uvMax.y / ah};
    }
    return out;
}

}  // namespace Engine::UI
