#pragma once
// A sprite: a rectangle of a texture, with an optional 9-slice border.
//
// Sprites are PNG files in the resource store ("Image/UI/Panel_Blue" is Image/UI/Panel_Blue.png).
// A sidecar JSON next to the PNG, under the same path ("Image/UI/Panel_Blue.json"), gives the
// border for sliced drawing:
//     { "border": [left, bottom, right, top] }        // pixels of the PNG
// optionally with "pixelsPerUnit" (how many PNG pixels make one canvas unit; default 1). A PNG
// without a sidecar is a plain sprite with no border.

#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Math.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

struct Sprite {
    std::string name;
    TextureHandle texture = kNoHandle;
    int textureWidth = 0;
    int textureHeight = 0;
    Rect rect;    // pixels of the texture, top-left origin
    Vec4 border;  // x left, y bottom, z right, w top, in pixels
    float pixelsPerUnit = 1;

    bool HasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
    // Size in canvas units.
    Vec2 Size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
    // Texture coordinate of a point given in the sprite's pixels from its bottom-left corner.
    Vec2 UV(float px, float py) const;
};

using SpriteRef = std::shared_ptr<const Sprite>;

// Reads the sidecar of a sprite (border and pixels per unit) into `sprite`; false when the JSON
// is unusable (logged with `pathForLog`).
bool ApplySpriteSidecar(std::string_view json, Sprite& sprite, const std::string& pathForLog);

}  // namespace Engine::UI
