#pragma once
// What both schedulers decide the same way at start-up: the worker count asked for (the
// environment variable WASH_JOB_WORKERS) and the start-up line that reports the outcome.

#include <cstdlib>
#include <string>

#include "ecs/JobBackend.h"
#include "engine/log/Log.h"

namespace Ecs::Detail {

inline int ClampWorkers(int workers) {
    return workers < 1 ? 1 : workers > kMaxJobWorkers ? kMaxJobWorkers : workers;
}

// WASH_JOB_WORKERS as a count, or 0 when it is unset. A value that is not a whole number from 1
// up is reported and ignored: the scheduler then starts with its default.
inline int WorkersFromEnvironment() {
    const char* text = std::getenv("WASH_JOB_WORKERS");
    if (!text || !*text) return 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < 1) {
        Engine::Log::Warning(std::string("Jobs: WASH_JOB_WORKERS=\"") + text +
                             "\" is not a worker count; using the default");
        return 0;
    }
    return ClampWorkers(value > kMaxJobWorkers ? kMaxJobWorkers : int(value));
}

inline std::string StartupLine(const char* backend, int workers, bool threads) {
    std::string line = std::string("Jobs: ") + backend + ", " + std::to_string(workers) +
                       (workers == 1 ? " worker" : " workers");
    if (!threads) line += " (no threads)";
    return line;
}

}  // namespace Ecs::Detail
