#pragma once
// The game's washing world as the level layer sees it: every call forwarded to the washing-world
// controller (the scene singleton GameLogic::Flux::FluxHandler).

#include <memory>

#include "levels/ILevelWorld.h"

// Null when this build has no washing-world controller.
std::unique_ptr<ILevelWorld> MakeFluxLevelWorld();
