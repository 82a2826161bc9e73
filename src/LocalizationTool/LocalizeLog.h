#pragma once

#include <string_view>

namespace LocalizationTool::LocalizeLog {

// Logs the error "[LocalizationTool] {0}".
void LogError(std::string_view obj);

}  // namespace LocalizationTool::LocalizeLog
