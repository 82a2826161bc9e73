/*
 * Keeps one table of 32 layer names and turns names into layer numbers and bit masks.
 */
#include "engine/scene/Layers.h"

#include <array>

namespace Engine::Layers {
namespace {
std::array<std::string, 32>& Names() {
    // The layer table is engine configuration shared by culling and ray casts.
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[Default] = "Default";
        n[1] = "TransparentFX";
        n[IgnoreRaycast] = "Ignore Raycast";
        n[4] = "Water";
        n[UI] = "UI";
        n[LevelObj] = "LevelObj";
        n[SkinView] = "SkinView";
        return n;
    }();
    return names;
}
}  // namespace

// Unnamed slots are skipped, so an empty name gives -1; if two layers share a name, the lower
// number wins.
int NameToLayer(std::string_view name) {
    const auto& names = Names();
    for (int i = 0; i < 32; ++i)
        if (!names[i].empty() && names[i] == name) return i;
    return -1;
}

std::string LayerToName(int layer) {
    return layer >= 0 && layer < 32 ? Names()[layer] : "";
}

bool SetLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer >= 32) return false;
    Names()[layer] = std::string(name);
    return true;
}

uint32_t GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    // An unknown name gives -1, which MaskOf turns into 0. With the built-in names, "Water" and
    // "UI" give 16 | 32 = 48.
    for (std::string_view n : names) mask |= MaskOf(NameToLayer(n));
    return mask;
}

}  // namespace Engine::Layers
