#pragma once
// Hands one particle system's billboards to the renderer for this frame.

#include <vector>

#include "engine/math/Math.h"

namespace Engine {

void SubmitParticleBillboards(const std::vector<Vec3>& positions, const std::vector<float>& sizes,
                              const std::vector<Color>& colors, int layer, bool additive);

}  // namespace Engine
