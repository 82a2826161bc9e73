/*
 * Renders meshes to images on the CPU and arranges the results in a labelled sheet. RenderPreview
 * paints a background, then projects, shades and rasterises one triangle after another against a
 * depth buffer, so triangle order does not decide what is in front. ContactSheet copies finished
 * images into a grid and has DrawLabel write each name beneath its tile. Images are tightly packed
 * 8-bit RGBA rows, top row first, and SavePng relies on that layout.
 */
#include "modelgen/Preview.h"

#include <stb_image_write.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

namespace ModelGen {
namespace {

// Clamps first, so over-bright colours saturate instead of wrapping in the byte. Undoes the sRGB
// decoding of hex colours: 0.216 returns to 128.
uint8_t ToSrgb8(float linear) {
    linear = std::clamp(linear, 0.0f, 1.0f);
    const float s =
        linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1 / 2.4f) - 0.055f;
    return static_cast<uint8_t>(std::lround(s * 255));
}

// Does no bounds check; callers must pass a pixel inside the image.
void Fill(Image& image, int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = 255;
}

// Draws `text` with the first system font found; no font, no label.
void DrawLabel(Image& image, const std::string& text, int x0, int baseline, int pixelHeight) {
    // Loaded on the first call and kept for the life of the program. An empty result is kept as
    // well, so the search is not repeated for every label.
    static const std::vector<unsigned char> font = [] {
        for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                 "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
            std::ifstream in(path, std::ios::binary);
            if (in) return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
        }
        return std::vector<unsigned char>{};
    }();
    if (font.empty()) return;
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, font.data(), 0)) return;
    const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelHeight));
    int x = x0;
    // Each byte is looked up as one code point, so labels should be ASCII.
    for (char ch : text) {
        int advance = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&info, ch, &advance, &lsb);
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* bitmap = stbtt_GetCodepointBitmap(&info, 0, scale, ch, &w, &h, &xoff, &yoff);
        for (int j = 0; j < h; ++j) {
            for (int i = 0; i < w; ++i) {
                // The offsets run from the pen position on the baseline to the glyph's top-left
                // corner; yoff is usually negative, as most glyphs rise above the baseline.
                const int px = x + xoff + i, py = baseline + yoff + j;
                if (px < 0 || py < 0 || px >= image.width || py >= image.height) continue;
                const float a = bitmap[j * w + i] / 255.0f;
                uint8_t* p = &image.rgba[(static_cast<size_t>(py) * image.width + px) * 4];
                // Blends towards dark grey 30 by glyph coverage: on white, half coverage gives
                // about 142. Alpha is left alone.
                for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(p[c] * (1 - a) + 30 * a);
            }
        }
        stbtt_FreeBitmap(bitmap, nullptr);
        x += static_cast<int>(std::lround(advance * scale));
    }
}

}  // namespace

Image RenderPreview(const Mesh& mesh, const PreviewOptions& o) {
    Image image{o.width, o.height,
                std::vector<uint8_t>(static_cast<size_t>(o.width) * o.height * 4)};
    for (int y = 0; y < o.height; ++y) {  // soft sky gradient
        const float t = static_cast<float>(y) / o.height;
        for (int x = 0; x < o.width; ++x) {
            Fill(image, x, y, static_cast<uint8_t>(200 - 40 * t),
                 static_cast<uint8_t>(225 - 30 * t), static_cast<uint8_t>(245 - 15 * t));
        }
    }
    // Infinity lets the first surface at any pixel pass the depth test.
    std::vector<float> depth(static_cast<size_t>(o.width) * o.height,
                             std::numeric_limits<float>::infinity());

    const Transform model = Transform::EulerDegrees({0, o.yawDegrees, 0});
    const Vec3 forward = (o.target - o.eye).Normalized();
    // The view must not point straight up or down: the cross product with +Y is then zero and
    // gives no sideways direction. up needs no normalising, since right and forward are
    // perpendicular unit vectors.
    const Vec3 right = Cross(forward, {0, 1, 0}).Normalized();
    const Vec3 up = Cross(right, forward);
    // Dividing by 360 rather than 180 halves the angle: a 90 degree field of view gives 1 /
    // tan(45) = 1.
    const float focal = 1.0f / std::tan(o.fovYDegrees * 3.14159265f / 360.0f);
    const float aspect = static_cast<float>(o.width) / o.height;
    const Vec3 toLight = Vec3{-0.45f, 0.8f, 0.55f}.Normalized();

    struct Projected {
        float x, y, z;  // pixels, view depth
    };
    // Maps a world point to pixels, with y growing downwards; a point straight ahead lands in the
    // image centre. When ok is false the coordinates are meaningless, because z may be zero or
    // negative.
    auto project = [&](Vec3 world, bool& ok) {
        const Vec3 v = world - o.eye;
        const float z = Dot(v, forward);
        ok = z > 0.05f;
        const float px = Dot(v, right) * focal / (aspect * z);
        const float py = Dot(v, up) * focal / z;
        return Projected{(px * 0.5f + 0.5f) * o.width, (0.5f - py * 0.5f) * o.height, z};
    };

    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Vertex* v[3] = {&mesh.vertices[mesh.indices[t]], &mesh.vertices[mesh.indices[t + 1]],
                              &mesh.vertices[mesh.indices[t + 2]]};
        const Vec3 p0 = model.Point(v[0]->position), p1 = model.Point(v[1]->position),
                   p2 = model.Point(v[2]->position);
        // Taken from the edges, not from the stored vertex normals, so shading is flat and the
        // facing test depends on counter-clockwise winding.
        const Vec3 n = Cross(p1 - p0, p2 - p0).Normalized();
        if (Dot(n, o.eye - p0) <= 0) continue;  // back face: the models are closed
        bool ok0, ok1, ok2;
        const Projected a = project(p0, ok0), b = project(p1, ok1), c = project(p2, ok2);
        // A triangle with any corner too near or behind the eye is dropped whole instead of being
        // clipped.
        if (!ok0 || !ok1 || !ok2) continue;
        // Ambient plus diffuse light ranges from 0.38, facing away, to 1.0, facing the light.
        const float light = 0.38f + 0.62f * std::max(0.0f, Dot(n, toLight));
        const float cr = (v[0]->color.r + v[1]->color.r + v[2]->color.r) / 3 * light;
        const float cg = (v[0]->color.g + v[1]->color.g + v[2]->color.g) / 3 * light;
        const float cb = (v[0]->color.b + v[1]->color.b + v[2]->color.b) / 3 * light;
        const uint8_t r8 = ToSrgb8(cr), g8 = ToSrgb8(cg), b8 = ToSrgb8(cb);

        // Twice the signed screen area. Dividing the weights by it cancels the sign, so either
        // screen winding works; near-zero areas are skipped before that division.
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::fabs(area) < 1e-9f) continue;
        // The pixel box is clipped to the image; for a triangle wholly outside, the loops run zero
        // times.
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 =
            std::min(o.width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 =
            std::min(o.height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                // Samples at the pixel centre. w0 is the weight of corner a: exactly at a it
                // equals area / area = 1 and the others are 0.
                const float px = x + 0.5f, py = y + 0.5f;
                const float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
                const float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                const float w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                // Perspective-correct depth: interpolate 1/z.
                const float invZ = w0 / a.z + w1 / b.z + w2 / c.z;
                // Halfway on screen between depths 1 and 3 this gives 1 / (0.5 + 0.1667) = 1.5,
                // where plain averaging would say 2.
                const float z = 1 / invZ;
                float& d = depth[static_cast<size_t>(y) * o.width + x];
                // On equal depth the earlier triangle stays, which also settles pixels on a shared
                // edge.
                if (z >= d) continue;
                d = z;
                Fill(image, x, y, r8, g8, b8);
            }
        }
    }
    return image;
}

Image ContactSheet(const std::vector<std::pair<std::string, Image>>& tiles, int columns) {
    if (tiles.empty()) return {};
    // The first tile sets the cell size; larger tiles are cropped to it and smaller ones leave
    // white around them.
    const int tw = tiles[0].second.width, th = tiles[0].second.height;
    const int labelH = 28, gap = 4;
    // Rounds up, so 7 tiles in 3 columns need 3 rows. columns must be positive.
    const int rows = (static_cast<int>(tiles.size()) + columns - 1) / columns;
    Image sheet{columns * (tw + gap) + gap, rows * (th + labelH + gap) + gap, {}};
    sheet.rgba.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 255);
    for (size_t i = 0; i < tiles.size(); ++i) {
        // With 256-pixel tiles in 3 columns, tile 4 falls in column 1, row 1, at x = 4 + 260 =
        // 264.
        const int cx = gap + static_cast<int>(i % columns) * (tw + gap);
        const int cy = gap + static_cast<int>(i / columns) * (th + labelH + gap);
        const Image& tile = tiles[i].second;
        for (int y = 0; y < std::min(th, tile.height); ++y) {
            std::copy_n(&tile.rgba[static_cast<size_t>(y) * tile.width * 4],
                        std::min(tw, tile.width) * 4,
                        &sheet.rgba[(static_cast<size_t>(cy + y) * sheet.width + cx) * 4]);
        }
        // The baseline lies 20 pixels into the 28-pixel strip, leaving room for descenders. Text
        // is clipped at the sheet's edge, not at the cell's.
        DrawLabel(sheet, tiles[i].first, cx + 6, cy + th + 20, 18);
    }
    return sheet;
}

bool SavePng(const std::string& path, const Image& image) {
    // The last argument is the row stride in bytes; stb returns zero on failure.
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                          image.width * 4) != 0;
}

}  // namespace ModelGen
