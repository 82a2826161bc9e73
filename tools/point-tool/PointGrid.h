#pragma once
// The ray grid of the authoring tool, as plain arithmetic: which rays a framed rectangle casts,
// and the order in which collected points are saved. Kept free of the scene so the rules can be
// checked on their own.

#include <vector>

#include "engine/math/Math.h"

namespace PointTool {

// The grid rectangle in the XY plane: lower-left corner and size.
struct GridArea {
    float x0 = 0, y0 = 0, w = 0, h = 0;
};

// The rectangle framed by an area object: its world x, y position is the centre, its local x, y
// scale the width and height.
GridArea AreaFromTransform(Engine::Vec3 position, Engine::Vec3 localScale);

// The start points of the grid's rays on the plane z = 0: columns ⌊w / distance⌋ (outer loop) by
// rows ⌊h / distance⌋, at (x0 + distance·i, y0 + distance·j, 0). Nothing when there is no whole
// column or `distance` is not positive.
std::vector<Engine::Vec3> GridPoints(const GridArea& area, float distance);

// The closed outline of the rectangle in the plane z = 0, as five points (the first repeated).
std::vector<Engine::Vec3> AreaOutline(const GridArea& area);

// Lowest y first, the order in which a point list is saved (ties in no fixed order).
void SortByY(std::vector<Engine::Vec3>& points);

}  // namespace PointTool
