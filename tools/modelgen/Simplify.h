#pragma once
// Cheaper forms of a model for things drawn by the thousand, where each vertex is paid for once
// per copy (the dirt pieces: a software rasteriser or a phone spends its frame on their vertices).

#include "modelgen/Geometry.h"

namespace ModelGen {

// One box (24 vertices, 12 triangles, a normal per face) over the bounds of `mesh`, each face
// coloured as `mesh` looks from that side: the mean colour of the triangles that face that way
// and are not covered from that side by another part, weighted by area. A cluster of a few boxes
// thus keeps its footprint and the shades it shows from each side.
Mesh SimplifyToBox(const Mesh& mesh);

}  // namespace ModelGen
