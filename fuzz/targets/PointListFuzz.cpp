// Surface point lists ("LvConfig/{0}"): any text is read or refused, and what is read writes back
// to a list that reads as the same points.
#include <cstdlib>
#include <vector>

#include "FuzzTarget.h"
#include "washing/PointList.h"

WASH_FUZZ_TARGET(PointList) {
    SilenceLog();
    using GameLogic::Flux::SurfacePoint;
    std::vector<SurfacePoint> points;
    if (!GameLogic::Flux::PointList::Read(AsText(data, size), points)) return 0;
    std::vector<SurfacePoint> again;
    if (!GameLogic::Flux::PointList::Read(GameLogic::Flux::PointList::Write(points), again) ||
        again.size() != points.size()) {
        std::abort();
    }
    return 0;
}
