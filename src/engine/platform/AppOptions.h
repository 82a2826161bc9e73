#pragma once
// The flags every windowed program takes, parsed in one place:
//   --frames N            run N frames, then exit (0 or absent: until quit)
//   --screenshot FILE     save the last frame as PNG when the loop ends
//   --window WxH          window size in points (default 540x960, portrait)
//   --fixed-dt SECONDS    deterministic mode: every frame advances game time by this much
// Both "--flag value" and "--flag=value" are accepted.

#include <string>
#include <vector>

namespace Engine {

struct AppOptions {
    std::string title = "Wash";
    int width = 540;
    int height = 960;
    int frames = 0;        // 0: run until quit
    float fixedDt = 0.0f;  // 0: real time
    std::string screenshot;
    bool resizable = true;
    bool hidden = false;  // no visible window (benchmarks)
    bool vsync = true;    // ignored in deterministic mode (no waiting there)
};

struct ParsedArgs {
    bool ok = true;
    std::string error;              // why parsing failed (also logged)
    std::vector<std::string> rest;  // arguments that are not common flags, in order
};

// Reads the common flags into `options`; other arguments are returned in `rest` for the
// program's own parser. A malformed value logs an error and sets ok = false.
ParsedArgs ParseAppArgs(int argc, const char* const* argv, AppOptions& options);

}  // namespace Engine
