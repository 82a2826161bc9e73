#pragma once
// Who holds a skin preview view (SkinViewManager.h). None marks a free view.

#include <cstdint>

enum class EShowSkinType : int32_t { None = 0, ShopUI = 1, SurpriseSkinUI = 2, LuckyBoxUI = 3 };
