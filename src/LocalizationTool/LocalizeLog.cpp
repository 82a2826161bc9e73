/*
 * Puts a fixed prefix on localization errors and passes them to the engine log.
 */
#include "LocalizationTool/LocalizeLog.h"

#include <string>

#include "engine/log/Log.h"

namespace LocalizationTool::LocalizeLog {

void LogError(std::string_view obj) {
    Engine::Log::Error("[LocalizationTool] " + std::string(obj));
}

}  // namespace LocalizationTool::LocalizeLog
