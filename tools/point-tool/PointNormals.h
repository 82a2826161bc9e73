#pragma once
// Which way the model's surface faces at each point of a list. The lists hold positions only;
// the content build needs the facing to leave bare the faces that look down, which the jet (it
// comes from above the model, pitched down) only ever grazes.
//
// Cost: the triangles are bucketed once in cubes of `cell` edge; each point then looks at the
// triangles of its own cube and the 26 around it, so a list of 10,000 points on a model of
// 20,000 triangles takes a few tens of milliseconds.

#include <span>
#include <vector>

#include "engine/assets/MeshData.h"
#include "engine/math/Math.h"

namespace PointTool {

// For every point (model frame), the unit normal of the surface nearest to it: the mesh's
// vertex normals interpolated at the nearest spot of the nearest triangle, or that triangle's
// face normal (counter-clockwise winding) when the mesh has none. A point with no triangle
// within `cell` of it gets (0, 0, 0).
std::vector<Engine::Vec3> PointNormals(const Engine::MeshData& mesh,
                                       std::span<const Engine::Vec3> points, float cell = 0.1f);

}  // namespace PointTool
