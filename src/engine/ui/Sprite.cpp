/*
 * Turns points of a sprite into texture coordinates and reads its optional JSON settings. UV
 * relies on the rect and texture size already stored in the sprite. ApplySpriteSidecar stores a
 * setting once it passes its checks and leaves an absent one at its present value, so an empty
 * object is accepted.
 */
#include "engine/ui/Sprite.h"

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"

namespace Engine::UI {

// A texture size of 0 returns the origin instead of dividing by zero. For a texture 100 high and a
// rect with y 10 and height 20, py 0 gives v 0.3 and py 20 gives v 0.1.
Vec2 Sprite::UV(float px, float py) const {
    if (textureWidth <= 0 || textureHeight <= 0) return {0, 0};
    float u = (rect.x + px) / static_cast<float>(textureWidth);
    // The sprite's y runs up from its bottom edge; texture rows run down from the top.
    float v = (rect.y + rect.height - py) / static_cast<float>(textureHeight);
    return {u, v};
}

bool ApplySpriteSidecar(std::string_view text, Sprite& sprite, const std::string& pathForLog) {
    // The false argument turns off parse exceptions, so malformed text arrives as a discarded
    // value.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("Sprite " + pathForLog + ": the sidecar is not a JSON object");
        return false;
    }
    if (auto it = doc.find("border"); it != doc.end()) {
        if (!it->is_array() || it->size() != 4) {
            Log::Error("Sprite " + pathForLog +
                       ": \"border\" should be [left, bottom, right, top]");
            return false;
        }
        float b[4];
        for (int i = 0; i < 4; ++i) {
            if (!(*it)[i].is_number()) {
                Log::Error("Sprite " + pathForLog + ": \"border\" values should be numbers");
                return false;
            }
            // Negative widths count as 0.
            b[i] = std::max(0.0f, (*it)[i].get<float>());
        }
        // A border wider than the sprite would fold the slices over each other.
        if (b[0] + b[2] > sprite.rect.width || b[1] + b[3] > sprite.rect.height) {
            Log::Error("Sprite " + pathForLog + ": the border is larger than the sprite");
            return false;
        }
        sprite.border = {b[0], b[1], b[2], b[3]};
    }
    if (auto it = doc.find("pixelsPerUnit"); it != doc.end()) {
        if (!it->is_number() || it->get<float>() <= 0) {
            Log::Error("Sprite " + pathForLog + ": \"pixelsPerUnit\" should be a positive number");
            return false;
        }
        sprite.pixelsPerUnit = it->get<float>();
    }
    return true;
}

}  // namespace Engine::UI
