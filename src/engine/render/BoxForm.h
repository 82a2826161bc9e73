#pragma once
// The box form of a mesh: a mesh that is an axis-aligned box (six faces, each of two triangles
// over four corners with one normal, +X -X +Y -Y +Z -Z) can be drawn from its faces alone. Seen
// from outside a box, at most three faces turn to the eye, one per axis: the +a face when the eye
// lies past the box's middle along a, else the -a face. So a copy of a box needs only three quads
// round the corner nearest the eye (7 vertices, 6 triangles) chosen per copy from where the eye
// is, instead of all six faces (24 vertices, 12 triangles), and the chosen faces are exactly
// those that culling would keep: the picture is the same.
//
// The renderer draws large instance batches of such meshes this way (Renderer.cpp); this header
// is the GL-free part: recognising the box and laying its corners out for the shader.
//
// Cost: one pass over the mesh's vertices and triangles, once per mesh.

#include <array>
#include <optional>

#include "engine/assets/MeshData.h"

namespace Engine {

struct BoxForm {
    Vec3 low, high;  // the box's bounds
    // Each face's colour by slot: axis * 2, plus 1 for the - side (+X -X +Y -Y +Z -Z).
    std::array<Color, 6> colors;
};

// The box form of `mesh`, or nothing when it is not an axis-aligned box with one quad of one
// colour per face: 24 vertices, 12 triangles facing out, each face's four vertices on its side's
// bound plane, with that side's normal (when the mesh has normals) and the same colour.
std::optional<BoxForm> FindBoxForm(const MeshData& mesh);

}  // namespace Engine
