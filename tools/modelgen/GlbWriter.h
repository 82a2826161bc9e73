#pragma once
// Writes a mesh as a binary glTF 2.0 file: one scene, one node named after the model, one mesh
// with one triangle primitive carrying POSITION, NORMAL, COLOR_0 (linear float RGBA) and 32-bit
// indices, and one plain material (white, rough) so that viewers show the vertex colours.

#include <cstdint>
#include <string>
#include <vector>

#include "modelgen/Geometry.h"

namespace ModelGen {

std::vector<uint8_t> WriteGlb(const Mesh& mesh, const std::string& name);

}  // namespace ModelGen
