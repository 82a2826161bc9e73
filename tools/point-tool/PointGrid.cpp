/*
 * Turns an area object's centre and size into a corner-based rectangle, then derives the ray
 * starts and the outline from that rectangle alone.
 */
#include "point-tool/PointGrid.h"

#include <algorithm>
#include <cmath>

namespace PointTool {

using Engine::Vec3;

GridArea AreaFromTransform(Vec3 position, Vec3 localScale) {
    return {position.x - localScale.x / 2, position.y - localScale.y / 2, localScale.x,
            localScale.y};
}

std::vector<Vec3> GridPoints(const GridArea& area, float distance) {
    std::vector<Vec3> points;
    if (!(distance > 0)) return points;  // also refuses NaN: a zero step would never end
    // Rounding down drops a partial last cell: w = 1 with distance 0.3 gives 3 columns, at x0, x0
    // + 0.3 and x0 + 0.6.
    const int cols = static_cast<int>(std::floor(area.w / distance));
    const int rows = static_cast<int>(std::floor(area.h / distance));
    if (cols <= 0) return points;
    // A negative height makes rows negative, which would become a huge size_t here; the inner loop
    // then adds nothing.
    points.reserve(static_cast<size_t>(cols) * static_cast<size_t>(std::max(rows, 0)));
    for (int i = 0; i < cols; ++i)
        for (int j = 0; j < rows; ++j)
            points.push_back({area.x0 + distance * i, area.y0 + distance * j, 0});
    return points;
}

std::vector<Vec3> AreaOutline(const GridArea& a) {
    return {{a.x0, a.y0, 0},
            {a.x0 + a.w, a.y0, 0},
            {a.x0 + a.w, a.y0 + a.h, 0},
            {a.x0, a.y0 + a.h, 0},
            {a.x0, a.y0, 0}};
}

void SortByY(std::vector<Vec3>& points) {
    std::sort(points.begin(), points.end(), [](Vec3 a, Vec3 b) { return a.y < b.y; });
}

}  // namespace PointTool
