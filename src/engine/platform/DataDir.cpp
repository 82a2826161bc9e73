/*
 * Works out which folder holds the game's written data and creates it when asked for. The
 * override, set by SetDataDir directly or through ApplyDataDirArgs, shares one mutex-guarded state
 * with the last created path. DataDir resolves the path anew on each call, so an override takes
 * effect from the next call but does not move paths already handed out.
 */
#include "engine/platform/DataDir.h"

#include "engine/log/Log.h"

#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>

namespace Engine {
namespace {

constexpr std::string_view kFlag = "--data-dir";
constexpr const char* kAppFolder = "washgame";

// The override set by the flag is process-wide by nature, like the command line it comes from.
struct DataDirState {
    std::mutex mutex;
    std::filesystem::path override;
    std::filesystem::path created;  // last folder made sure of, so repeated calls cost no syscall
};

DataDirState& State() {
    static DataDirState state;
    return state;
}

// An unset variable and an empty one both give an empty path, which callers take as no match.
std::filesystem::path EnvPath(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return {};
    return std::filesystem::path(value);
}

// The caller must hold state.mutex, as the override is read here.
std::filesystem::path ResolveLocked(const DataDirState& state) {
    if (!state.override.empty()) return state.override;
    if (auto env = EnvPath("WASH_DATA_DIR"); !env.empty()) return env;
    // A relative XDG_DATA_HOME is skipped and HOME is tried next, as the XDG specification
    // requires.
    if (auto xdg = EnvPath("XDG_DATA_HOME"); !xdg.empty() && xdg.is_absolute()) {
        return xdg / kAppFolder;
    }
    if (auto home = EnvPath("HOME"); !home.empty()) return home / ".local" / "share" / kAppFolder;
    return std::filesystem::path("washgame-data");
}

}  // namespace

std::filesystem::path DataDir() {
    DataDirState& state = State();
    std::lock_guard lock(state.mutex);
    std::filesystem::path dir = ResolveLocked(state);
    // A folder deleted after this was recorded is not created again while the path stays the same.
    if (dir == state.created) return dir;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        Log::Error("Cannot create the data folder " + dir.string() + ": " +
                   (ec ? ec.message() : std::string("not a folder")));
        return dir;
    }
    // Recorded only on success, so a failed folder is tried again on the next call.
    state.created = dir;
    return dir;
}

void SetDataDir(const std::filesystem::path& dir) {
    DataDirState& state = State();
    std::lock_guard lock(state.mutex);
    state.override = dir;
}

bool ApplyDataDirArgs(int argc, const char* const* argv) {
    std::string found;
    bool present = false;
    for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
        std::string_view arg = argv[i];
        if (arg == kFlag) {
            if (i + 1 < argc && argv[i + 1] != nullptr && *argv[i + 1] != '\0') {
                found = argv[++i];
                present = true;
            } else {
                Log::Error("--data-dir needs a folder; ignored");
            }
        } else if (arg.size() > kFlag.size() && arg.starts_with(kFlag) &&
                   arg[kFlag.size()] == '=') {
            // Skips the flag and its equals sign. Requiring that sign right after the name keeps a
            // longer flag such as "--data-dirs" from matching.
            std::string_view value = arg.substr(kFlag.size() + 1);
            if (value.empty()) {
                Log::Error("--data-dir needs a folder; ignored");
                continue;
            }
            found = std::string(value);
            present = true;
        }
    }
    // Applied once after the scan, so the last valid folder wins and an earlier override survives
    // when none was given.
    if (present) SetDataDir(found);
    return present;
}

}  // namespace Engine
