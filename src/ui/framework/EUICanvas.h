#pragma once
// The three canvas layers a screen can sit on, named for their drawing order: bottom first, top
// last.

#include <cstdint>

enum class EUICanvas : int32_t { Bottom = 0, Middle = 1, Top = 2 };
