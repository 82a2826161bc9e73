#pragma once

#include <string_view>

namespace Assets::Config::ConfigConst {

// Resource path of a table; {0} is the table's class name.
inline constexpr std::string_view ConfigLoadPath = "Config/{0}";

}  // namespace Assets::Config::ConfigConst
