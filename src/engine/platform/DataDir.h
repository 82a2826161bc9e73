#pragma once
// The per-user data folder: where the settings store and any other state the game writes live.
//
// Chosen, first match wins:
//   1. the command-line flag `--data-dir DIR` (or `--data-dir=DIR`), applied by ApplyDataDirArgs,
//      or any path given to SetDataDir;
//   2. the environment variable WASH_DATA_DIR;
//   3. $XDG_DATA_HOME/washgame, else $HOME/.local/share/washgame (else ./washgame-data when the
//      process has no home at all).
// The folder is created on demand by DataDir(). Thread-safe.

#include <filesystem>

namespace Engine {

// The data folder, created if missing. A folder that cannot be created is logged and still
// returned: callers then fail to open their files and log that in turn.
std::filesystem::path DataDir();

// Overrides the environment and the default. An empty path removes the override again.
void SetDataDir(const std::filesystem::path& dir);

// Scans a program's arguments for `--data-dir DIR` / `--data-dir=DIR` and applies the last one
// given with SetDataDir. Returns true when the flag was present with a folder. The flag without
// a folder is logged and ignored. Every program calls this first thing in main(); programs that
// parse their arguments with CLI11 must also declare the option so the parser accepts it.
bool ApplyDataDirArgs(int argc, const char* const* argv);

}  // namespace Engine
