#pragma once
// A TrueType font and its glyph atlas.
//
// Glyphs are rasterised with stb_truetype on first use, at the pixel size the text needs on the
// screen (font size × canvas scale, so text stays crisp at any window size), and packed into one
// single-channel atlas per font (rows of shelves, 1 px of padding around each glyph). When the
// atlas is full it doubles in height (up to 4096 rows); Version() changes then, and texts built
// against the old size rebuild. A glyph that still does not fit is logged once and drawn blank.
//
// The atlas lives on the CPU; the UI render bridge uploads it to a renderer texture before
// drawing (Texture()/SetTexture()). Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/RenderTypes.h"

namespace Engine::UI {

struct Glyph {
    float advance = 0;           // pen advance in pixels
    int x0 = 0, y0 = 0;          // bitmap box relative to the pen on the baseline (y down)
    int width = 0, height = 0;   // bitmap size in pixels (0 for blanks such as space)
    int atlasX = 0, atlasY = 0;  // top-left of the bitmap in the atlas
};

struct FontMetrics {
    float ascent = 0;   // pixels above the baseline
    float descent = 0;  // pixels below the baseline (positive)
    float lineGap = 0;
    float LineHeight() const { return ascent + descent + lineGap; }
};

class Font {
public:
    // Null (logged with `name`) when the bytes are not a usable TrueType font.
    static std::shared_ptr<Font> FromBytes(std::vector<uint8_t> ttf, std::string name);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Name() const { return _name; }
    FontMetrics Metrics(int pixelSize) const;
    // The glyph of a code point at a pixel size (rasterised on first use); a code point the font
    // lacks gives the font's missing-glyph box, and logs an error once per code point and font.
    const Glyph& GetGlyph(uint32_t codepoint, int pixelSize);
    // Pen advance in pixels, without rasterising (for measuring).
    float Advance(uint32_t codepoint, int pixelSize) const;
    float Kerning(uint32_t left, uint32_t right, int pixelSize) const;
    bool HasGlyph(uint32_t codepoint) const;

    int AtlasWidth() const { return _atlasW; }
    int AtlasHeight() const { return _atlasH; }
    const std::vector<uint8_t>& AtlasPixels() const { return _atlas; }
    // Changes whenever the atlas is resized (texture coordinates of built text go stale).
    uint64_t Version() const { return _version; }

    // Rows [DirtyBegin, DirtyEnd) changed since the last upload; the bridge clears them.
    bool IsDirty() const { return _dirtyEnd > _dirtyBegin || _resized; }
    int DirtyBegin() const { return _dirtyBegin; }
    int DirtyEnd() const { return _dirtyEnd; }
    bool WasResized() const { return _resized; }
    void ClearDirty() {
        _dirtyBegin = _dirtyEnd = 0;
        _resized = false;
    }
    TextureHandle Texture() const { return _texture; }
    void SetTexture(TextureHandle t) { _texture = t; }

private:
    Font() = default;
    bool Pack(int w, int h, int& x, int& y);
    void MarkDirty(int y0, int y1);

    struct Impl;
    std::unique_ptr<Impl> _impl;
    std::string _name;
    std::unordered_map<uint64_t, Glyph> _glyphs;
    std::vector<uint8_t> _atlas;
    int _atlasW = 1024;
    int _atlasH = 512;
    // Shelf packer state.
    int _shelfX = 0, _shelfY = 0, _shelfH = 0;
    uint64_t _version = 1;
    int _dirtyBegin = 0, _dirtyEnd = 0;
    bool _resized = true;
    bool _fullLogged = false;
    std::unordered_set<uint32_t> _missingLogged;
    TextureHandle _texture = kNoHandle;
};

// Decodes UTF-8; a malformed sequence becomes U+FFFD and decoding goes on after it.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

}  // namespace Engine::UI
