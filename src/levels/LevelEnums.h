#pragma once
// States of the current level, of the model spinner, and the names of the effect pools.

#include <cstdint>

#include "sdk/ELevelMode.h"

enum class ELevelState : int32_t { None = 0, Load = 1, LoadComplete = 2, Play = 3, Complete = 4 };

enum class EModelState : int32_t { Idle = 0, Rotate = 1, Success = 2 };

enum class EPoolName : int32_t { WaterDrop = 0 };
