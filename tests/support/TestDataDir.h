#pragma once
// The data folder of a test process: "<temp>/wash_test_<suite>_<pid>", made the game's data
// folder on the first call, so the settings store never opens the player's own and parallel
// test programs never share one. Later calls return the same folder whatever suite they name.
// The folder and everything in it are removed when the process exits; call this before the
// settings store is first used, so the removal runs after the store has closed.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/platform/DataDir.h"

namespace TestSupport {

namespace Detail {
inline std::filesystem::path& DataDirOfProcess() {
    static std::filesystem::path dir;
    return dir;
}
}  // namespace Detail

inline const std::filesystem::path& UseTestDataDir(std::string_view suite) {
    std::filesystem::path& dir = Detail::DataDirOfProcess();
    if (dir.empty()) {
        dir = std::filesystem::temp_directory_path() /
              ("wash_test_" + std::string(suite) + "_" + std::to_string(::getpid()));
        Engine::SetDataDir(dir);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(Detail::DataDirOfProcess(), ec);
        });
    }
    return dir;
}

}  // namespace TestSupport
