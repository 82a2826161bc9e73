#pragma once
// Primitive shapes in their own local space, centred on the origin, axis along +Y where they
// have one. Smooth surfaces share vertices; flat faces and rims get their own, so shading and
// ray-cast normals are right on both.

#include "modelgen/Geometry.h"

namespace ModelGen::Shapes {

Mesh Box(Vec3 size);
// Frustum along Y from -height/2 (radiusBottom) to +height/2 (radiusTop); a zero radius is a point.
Mesh Cylinder(float radiusBottom, float radiusTop, float height, int segments);
// A full sphere, or its upper half closed by a flat disk at y = 0.
Mesh Sphere(float radius, int segments, int rings, bool hemisphere);
// Cylinder of `height` with hemispherical ends: total length height + 2 * radius.
Mesh Capsule(float radius, float height, int segments);
// Ring around the Y axis in the XZ plane; `arcDegrees` < 360 leaves an open arc from +X.
Mesh Torus(float radius, float tube, int segments, int sides, float arcDegrees);
// Triangular prism: a triangle of base size.x and height size.y in the XY plane (apex on top,
// centred), extruded size.z along Z. Roofs, fins, wedges.
Mesh Prism(Vec3 size);

}  // namespace ModelGen::Shapes
