#pragma once
// Ad constants shared by the screens that register reward buttons.

#include <string_view>

namespace Const {

// The analytics parameter of a rewarded video that has no id of its own (the lucky box).
inline constexpr std::string_view DefaultADParam = "default";

}  // namespace Const
