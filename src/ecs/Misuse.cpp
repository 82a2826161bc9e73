/*
 * Turns a misuse report into one error log line; neither string may be null.
 */
#include "ecs/Misuse.h"

#include <string>

#include "engine/log/Log.h"

namespace Ecs::Detail {

void LogMisuse(const char* operation, const char* problem) {
    Engine::Log::Error(std::string(operation) + ": " + problem, "Ecs");
}

}  // namespace Ecs::Detail
