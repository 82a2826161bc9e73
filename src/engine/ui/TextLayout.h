#pragma once
// Lays out UTF-8 text in a rectangle: lines broken at '\n' and, when wrapping, at spaces or
// between CJK characters (never before closing punctuation such as "，" or "。", never after
// opening punctuation such as "（"; a word wider than the rectangle breaks between characters),
// aligned on one of nine anchors, lines cut off below the rectangle when truncating, and
// optionally the largest font size that fits (best fit). Works in screen pixels (font size ×
// pixel scale) for crisp glyphs and returns quads in local canvas units.

#include <string_view>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextSettings {
    int fontSize = 40;
    float pixelScale = 1;  // screen pixels per canvas unit
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
};

struct GlyphQuad {
    Vec2 min, max;      // local units
    Vec2 uvMin, uvMax;  // uvMin at the quad's bottom-left corner
    int charIndex = 0;  // index of the code point in the decoded text
    int line = 0;
};

struct TextLayoutResult {
    std::vector<GlyphQuad> quads;
    int fontSize = 0;   // the size used (differs from the setting with best fit)
    int lineCount = 0;  // lines laid out (before truncation)
    int visibleLines = 0;
    Vec2 preferredSize;  // width of the widest line and height of all lines, local units
};

TextLayoutResult LayoutText(Font& font, std::string_view utf8, Rect rect,
                            const TextSettings& settings);

}  // namespace Engine::UI
