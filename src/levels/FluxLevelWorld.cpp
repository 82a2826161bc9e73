#include "levels/FluxLevelWorld.h"

std::unique_ptr<ILevelWorld> MakeFluxLevelWorld() {
    return nullptr;
}
