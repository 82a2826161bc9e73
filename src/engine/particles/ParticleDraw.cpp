#include "engine/particles/ParticleDraw.h"

namespace Engine {

// The renderer's billboard batch is not linked in yet; until it is, particles are simulated and
// their arrays built, but nothing is drawn.
void SubmitParticleBillboards(const std::vector<Vec3>&, const std::vector<float>&,
                              const std::vector<Color>&, int, bool) {}

}  // namespace Engine
