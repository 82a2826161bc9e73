#pragma once
// Procedural meshes with normals and a uniform vertex colour (white unless given).

#include "engine/assets/MeshData.h"

namespace Engine::Primitives {

// Axis-aligned cube centred on the origin, edge `size`; flat normals (24 vertices).
MeshData Cube(float size = 1.0f, Color color = Color::White());
// UV sphere centred on the origin.
MeshData Sphere(float radius = 0.5f, int segments = 24, int rings = 16,
                Color color = Color::White());
// Square in the XY plane facing +Z, edge `size`.
MeshData Quad(float size = 1.0f, Color color = Color::White());
// Square in the XZ plane facing +Y, edge `size`.
MeshData Plane(float size = 10.0f, Color color = Color::White());

}  // namespace Engine::Primitives
