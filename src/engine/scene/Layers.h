#pragma once
// Named layers (0..31) for culling masks and ray-cast filters. A few names are built in; game code
// may name more. Layer masks are bit sets: bit n set means layer n is included.

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

namespace Layers {
inline constexpr int Default = 0;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int UI = 5;
inline constexpr int LevelObj = 8;
inline constexpr int SkinView = 9;

// Layer number for a name, or -1 when no layer has that name.
int NameToLayer(std::string_view name);
// Name of a layer, or "" when it has none.
std::string LayerToName(int layer);
// Gives layer `layer` (0..31) the name `name`; returns false for a bad number.
bool SetLayerName(int layer, std::string_view name);
// Mask with the bits of every named layer; unknown names are ignored.
uint32_t GetMask(std::initializer_list<std::string_view> names);
inline constexpr uint32_t MaskOf(int layer) {
    return layer >= 0 && layer < 32 ? 1u << layer : 0u;
}
inline constexpr uint32_t Everything = 0xFFFFFFFFu;
}  // namespace Layers

}  // namespace Engine
