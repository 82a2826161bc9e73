/*
 * Converts canvas graphics into one shared vertex and index list plus draw commands. Items are
 * handled in the given order, which is also the drawing order, so only neighbours can be merged.
 * Positions and clip rectangles arrive with y running up and leave with y running down.
 */
#include "engine/ui/UIDraw.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

namespace Engine::UI {
namespace {

// Rounds outwards so that partly covered pixels stay visible. For a target 100 high, a clip from y
// 10.5 to 30.5 becomes rows 69 to 90, a height of 21.
PixelRect ToScissor(Rect clip, int targetHeight) {
    int x0 = static_cast<int>(std::floor(clip.x));
    int x1 = static_cast<int>(std::ceil(clip.x + clip.width));
    int yTop = targetHeight - static_cast<int>(std::ceil(clip.y + clip.height));
    int yBottom = targetHeight - static_cast<int>(std::floor(clip.y));
    // An empty clip must still clip everything: one pixel off the target says "nothing".
    if (x1 <= x0 || yBottom <= yTop) return {-2, -2, 1, 1};
    return {x0, yTop, x1 - x0, yBottom - yTop};
}

bool Overlaps(Rect a, float x0, float y0, float x1, float y1) {
    return x1 >= a.x && x0 <= a.x + a.width && y1 >= a.y && y0 <= a.y + a.height;
}

}  // namespace

void AppendDrawList(const std::vector<DrawItem>& items, int targetHeight, UiDrawList& out) {
    float h = static_cast<float>(targetHeight);
    for (const DrawItem& item : items) {
        Graphic* g = item.graphic;
        Color tint = g->Tint();
        tint.a *= g->CrossFadeAlpha();
        if (tint.a <= 0) continue;
        const VertexHelper& mesh = g->GetMesh();
        if (mesh.Indices().empty()) continue;
        const Mat4& m = g->transform()->LocalToWorldMatrix();

        // Mesh indices count from 0, so they are shifted by the vertices already in the list.
        uint32_t base = static_cast<uint32_t>(out.vertices.size());
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (const UIVertex& v : mesh.Vertices()) {
            Vec3 p = m.MultiplyPoint(v.position);
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
            out.vertices.push_back({{p.x, h - p.y}, v.uv0, PackRGBA8(v.color * tint)});
        }
        if (item.clipped && !Overlaps(item.clip, x0, y0, x1, y1)) {
            // The bounds are known only after the vertices were transformed and appended, so a
            // graphic outside its clip is taken back out here, before it adds indices.
            out.vertices.resize(base);
            continue;
        }
        // Unclipped graphics share the default rectangle, so they compare equal when merging.
        PixelRect scissor = item.clipped ? ToScissor(item.clip, targetHeight) : PixelRect{};
        TextureHandle tex = g->MainTexture();
        uint32_t first = static_cast<uint32_t>(out.indices.size());
        for (uint32_t i : mesh.Indices()) out.indices.push_back(base + i);
        uint32_t count = static_cast<uint32_t>(out.indices.size()) - first;
        if (!out.commands.empty()) {
            UiDrawCommand& last = out.commands.back();
            bool sameClip = last.scissor.x == scissor.x && last.scissor.y == scissor.y &&
                            last.scissor.width == scissor.width &&
                            last.scissor.height == scissor.height;
            // The index ranges must also touch: a command at offset 0 with 6 indices absorbs a
            // graphic whose indices start at 6.
            if (last.texture == tex && sameClip && last.indexOffset + last.indexCount == first) {
                last.indexCount += count;
                continue;
            }
        }
        out.commands.push_back({tex, scissor, first, count});
    }
}

}  // namespace Engine::UI
