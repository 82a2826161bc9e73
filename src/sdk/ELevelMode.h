#pragma once
// The two level tracks, shared by the level manager, the screens and analytics.

#include <cstdint>

enum class ELevelMode : int32_t { None = 0, Normal = 1, Challenge = 2 };
