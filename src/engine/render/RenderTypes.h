#pragma once
// Plain data shared by the renderer and its users: handles, materials, the 2D draw list and the
// per-camera frame description. No GL here: game code and the UI toolkit include this freely.
//
// Handles are small numbers owned by the renderer; 0 is always "none". They stay valid until
// destroyed explicitly (meshes and materials live for the whole run in this game).

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace Engine {

class Camera;

using MeshHandle = uint32_t;
using MaterialHandle = uint32_t;
using TextureHandle = uint32_t;
inline constexpr uint32_t kNoHandle = 0;

// One instance of an instanced batch as the renderer's instance buffer holds it, and as the
// instanced program reads it (attributes Gl::kInstancePos and Gl::kInstanceRot): the world
// position, then the rotation. Writers that fill the buffer in place (Renderer::ReserveInstances)
// write the position and the rotation; a new per-instance value takes the spare float (or a new
// field here) and a new attribute. Eight floats, so that the box program reads two records'
// worth of vec4s from a uniform block (std140 arrays step by 16 bytes).
struct InstanceRecord {
    Vec3 position;
    Quat rotation;
    float spare = 0;  // stays 0: the buffer's records are made once and only ever written above
};
static_assert(sizeof(InstanceRecord) == 8 * sizeof(float), "records are packed floats");

// How a surface is shaded. Colours multiply: final = color * (vertex colour if used) * texture.
struct Material {
    Color color = Color::White();
    bool vertexColors = true;  // multiply by the mesh's COLOR_0 (ignored when the mesh has none)
    bool lit = true;           // directional light + ambient; unlit shows the colour as is
    bool transparent = false;  // alpha-blended, drawn after opaque objects, no depth writes
    bool doubleSided = false;
    // Instanced draws only: each instance is drawn at one of a few sizes (0.75x to 1.3x of the
    // draw's scale), picked from its height and its distance from the up axis, which stay put
    // while the model turns, so a piece keeps its size on the model. Used for the dirt.
    bool sizeVariety = false;
    // Instanced draws only: each instance's colour is scaled by one of a few shades (0.78x to
    // 1.16x), picked like its size but independently, so a field of identical pieces reads as
    // grime of mixed tones rather than one flat colour. Used for the dirt.
    bool shadeVariety = false;
    // Drawn only where something nearer is drawn already (depth test "greater", no depth
    // writes): a quad set behind an object shows on that object's silhouette and nowhere else,
    // a sheen clipped to a model without a stencil pass. Meant for transparent materials.
    bool onlyOverNearer = false;
};

enum class TextureFormat {
    RGBA8,   // four bytes per pixel
    Alpha8,  // one byte per pixel, sampled as white with that alpha (font atlases)
};

struct TextureInfo {
    int width = 0;
    int height = 0;
    TextureFormat format = TextureFormat::RGBA8;
};

// Rectangle in target pixels, top-left origin (x right, y down).
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool Empty() const { return width <= 0 || height <= 0; }
};

// Screen-space 2D geometry (the UI toolkit builds these). Positions are target pixels with a
// top-left origin; colours are 0xAABBGGRR (bytes R, G, B, A in memory order).
struct UiVertex {
    Vec2 position;
    Vec2 uv;
    uint32_t rgba = 0xFFFFFFFFu;
};

struct UiDrawCommand {
    TextureHandle texture = kNoHandle;  // none: untextured (vertex colour only)
    PixelRect scissor;                  // empty: no clipping
    uint32_t indexOffset = 0;           // first index of this command in the list
    uint32_t indexCount = 0;
};

// Commands are drawn in the order given, with alpha blending and no depth test.
struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiDrawCommand> commands;
    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

// What a camera hook learns about the pass that has just drawn.
struct CameraFrame {
    Camera* camera = nullptr;
    int targetWidth = 0;  // pixels of the target (window drawable or render texture)
    int targetHeight = 0;
    bool toTexture = false;
    Mat4 view;
    Mat4 projection;
    Mat4 viewProjection;
    uint32_t cullingMask = 0;
};

inline uint32_t PackRGBA8(Color c) {
    auto b = [](float v) { return static_cast<uint32_t>(Clamp01(v) * 255.0f + 0.5f); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

}  // namespace Engine
