#pragma once
// Meshes from binary glTF (.glb). Every triangle primitive of every mesh reachable from the
// default scene's nodes is baked with its node's world transform into one MeshData (a model is
// one static mesh in this game). Read per vertex: POSITION, NORMAL (computed flat when absent),
// COLOR_0 (float, normalised ubyte or ushort; RGB or RGBA) multiplied by the primitive material's
// baseColorFactor; without COLOR_0 the vertices take the baseColorFactor (white without a
// material), so a model's look is entirely in its vertex colours. TEXCOORD_0 when present.
//
// Every size taken from the file (counts, offsets, lengths, strides) is checked without wrapping
// against its buffer view and buffer; a file that asks for more, for any attribute read
// (optional ones included), is refused with an error naming the attribute and the accessor, as
// is one above about four million vertices, a node tree deeper than 64 levels or one that
// reaches its nodes more than 65,536 times through shared children. An optional attribute that
// reads well but does not match the positions (another count) is left out.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/MeshData.h"

namespace Engine {

// Null with `error` set when the bytes are not a usable glb (no triangles counts as unusable).
std::optional<MeshData> LoadGlb(const uint8_t* bytes, size_t size, const std::string& name,
                                std::string* error = nullptr);

}  // namespace Engine
