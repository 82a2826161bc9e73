/*
 * Turns a TrueType font into cached glyph bitmaps through stb_truetype, and decodes UTF-8 text
 * into the code points that the lookups take. GetGlyph maps a code point to a glyph index and
 * looks in the cache; on a miss it reserves atlas space with Pack, rasterises into it and widens
 * the dirty rows. Metrics, Advance, Kerning and HasGlyph read just the font tables, so they leave
 * the cache and atlas alone. Each size-dependent call uses the same em-to-pixel scale, which keeps
 * measured and drawn text in step.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <stb_truetype.h>

#include "engine/log/Log.h"

namespace Engine::UI {

struct Font::Impl {
    // info points into these bytes rather than copying them, so they must stay unchanged for as
    // long as info is used.
    std::vector<uint8_t> bytes;
    stbtt_fontinfo info{};
};

namespace {
constexpr int kPadding = 1;
constexpr int kMaxAtlasHeight = 4096;
// The low 16 bits hold the size, which GetGlyph clamps to 1024 so that it fits. Glyph 5 at 32 px
// gives 5 * 65536 + 32 = 327712.
uint64_t GlyphKey(int glyphIndex, int pixelSize) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(glyphIndex)) << 16) |
           static_cast<uint16_t>(pixelSize);
}
}  // namespace

std::shared_ptr<Font> Font::FromBytes(std::vector<uint8_t> ttf, std::string name) {
    auto impl = std::make_unique<Impl>();
    impl->bytes = std::move(ttf);
    int offset = impl->bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(impl->bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->bytes.data(), offset)) {
        Log::Error("Font " + name + ": not a usable TrueType font");
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    font->_impl = std::move(impl);
    font->_name = std::move(name);
    font->_atlas.assign(static_cast<size_t>(font->_atlasW) * font->_atlasH, 0);
    return font;
}

// Defined here because unique_ptr needs the complete Impl to destroy it.
Font::~Font() = default;

FontMetrics Font::Metrics(int pixelSize) const {
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&_impl->info, &asc, &desc, &gap);
    float s = stbtt_ScaleForMappingEmToPixels(&_impl->info, static_cast<float>(pixelSize));
    // Font tables store descent as a negative number: -512 units at a scale of 1/64 becomes 8
    // pixels.
    return {asc * s, -desc * s, gap * s};
}

bool Font::HasGlyph(uint32_t codepoint) const {
    return stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(codepoint)) != 0;
}

float Font::Advance(uint32_t codepoint, int pixelSize) const {
    int index = stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(codepoint));
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&_impl->info, index, &adv, &lsb);
    return adv * stbtt_ScaleForMappingEmToPixels(&_impl->info, static_cast<float>(pixelSize));
}

float Font::Kerning(uint32_t left, uint32_t right, int pixelSize) const {
    int a = stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(left));
    int b = stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(right));
    if (!a || !b) return 0;
    float s = stbtt_ScaleForMappingEmToPixels(&_impl->info, static_cast<float>(pixelSize));
    return stbtt_GetGlyphKernAdvance(&_impl->info, a, b) * s;
}

void Font::MarkDirty(int y0, int y1) {
    // An empty range is replaced, not merged; after ClearDirty, merging rows 200..230 with 0..0
    // would mark 0..230.
    if (_dirtyEnd <= _dirtyBegin) {
        _dirtyBegin = y0;
        _dirtyEnd = y1;
    } else {
        _dirtyBegin = std::min(_dirtyBegin, y0);
        _dirtyEnd = std::max(_dirtyEnd, y1);
    }
}

bool Font::Pack(int w, int h, int& x, int& y) {
    if (w > _atlasW) return false;
    for (;;) {
        if (_shelfX + w > _atlasW) {  // next shelf
            _shelfY += _shelfH;
            _shelfX = 0;
            _shelfH = 0;
        }
        if (_shelfY + h <= _atlasH) {
            x = _shelfX;
            y = _shelfY;
            // The current shelf is the lowest one, so a taller glyph can still deepen it without
            // overlapping anything.
            _shelfX += w;
            _shelfH = std::max(_shelfH, h);
            return true;
        }
        if (_atlasH >= kMaxAtlasHeight) return false;
        // Growing keeps every packed glyph where it is; only the texture coordinates change.
        _atlasH *= 2;
        // The width stays fixed, so existing rows keep their offsets, but the buffer may move.
        _atlas.resize(static_cast<size_t>(_atlasW) * _atlasH, 0);
        ++_version;
        _resized = true;
    }
}

const Glyph& Font::GetGlyph(uint32_t codepoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 1024);
    int index = stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(codepoint));
    // Line breaks and other control characters are never drawn, so only visible ones count.
    if (index == 0 && codepoint >= 0x20 && _missingLogged.insert(codepoint).second) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(codepoint));
        Log::Error("Font " + _name + ": no glyph for " + hex + "; drawn as the missing-glyph box");
    }
    // Keyed by glyph index, so all code points the font lacks share the entry of glyph 0.
    uint64_t key = GlyphKey(index, pixelSize);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;

    Glyph g;
    float s = stbtt_ScaleForMappingEmToPixels(&_impl->info, static_cast<float>(pixelSize));
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&_impl->info, index, &adv, &lsb);
    g.advance = adv * s;
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(&_impl->info, index, s, s, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    if (w > 0 && h > 0) {
        int ax, ay;
        if (Pack(w + 2 * kPadding, h + 2 * kPadding, ax, ay)) {
            g.x0 = x0;
            g.y0 = y0;
            g.width = w;
            g.height = h;
            g.atlasX = ax + kPadding;
            g.atlasY = ay + kPadding;
            // Taken after Pack, which may have reallocated the atlas.
            uint8_t* dst = _atlas.data() + static_cast<size_t>(g.atlasY) * _atlasW + g.atlasX;
            stbtt_MakeGlyphBitmap(&_impl->info, dst, w, h, _atlasW, s, s, index);
            MarkDirty(ay, ay + h + 2 * kPadding);
        } else if (!_fullLogged) {
            _fullLogged = true;
            Log::Error("Font " + _name + ": the glyph atlas is full; further glyphs are blank");
        }
    }
    // Blank and unplaced glyphs are cached too, so a failed one is not retried. Later insertions
    // leave the returned reference valid.
    return _glyphs.emplace(key, g).first->second;
}

std::vector<uint32_t> DecodeUtf8(std::string_view text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size(), i = 0;
    while (i < n) {
        unsigned c = p[i];
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > n) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits. For E2 82 AC the mask is 0x0F, and the value goes
        // 0x2, 0x82, 0x20AC.
        uint32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned cc = p[i + k];
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        static constexpr uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            // Skipping one byte lets a valid character after a broken lead survive: C3 41 gives
            // U+FFFD, then A.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

}  // namespace Engine::UI
