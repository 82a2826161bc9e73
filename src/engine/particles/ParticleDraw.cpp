/*
 * Passes the three parallel arrays to the renderer singleton as raw pointers with one count, taken
 * from positions, so sizes and colors must be at least that long.
 */
#include "engine/particles/ParticleDraw.h"

#include "engine/render/Renderer.h"

namespace Engine {

void SubmitParticleBillboards(const std::vector<Vec3>& positions, const std::vector<float>& sizes,
                              const std::vector<Color>& colors, int layer, bool additive) {
    Renderer::Instance().SubmitBillboards(positions.data(), sizes.data(), colors.data(),
                                          positions.size(), layer, kNoHandle, additive);
}

}  // namespace Engine
