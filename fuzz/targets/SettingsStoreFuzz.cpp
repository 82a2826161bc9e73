// The settings store opened on a file holding any bytes: it reads the file as a store or moves
// it aside, and afterwards a write and a reopen work either way.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "FuzzTarget.h"
#include "engine/settings/SettingsStore.h"

namespace fs = std::filesystem;

WASH_FUZZ_TARGET(SettingsStore) {
    // In memory where the system offers it: the store syncs its file, which on a disk would
    // bound the fuzzer to a few runs a second.
    static const fs::path folder = [] {
        SilenceLog();
        const fs::path base =
            fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        return base / ("wash-fuzz-settings-" + std::to_string(getpid()));
    }();
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    const fs::path file = folder / "settings.db";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        Engine::SettingsStore store(file);
        (void)store.GetInt("PlayerCoin");
        (void)store.GetString("got_skin_key0");
        store.SetInt("PlayerCoin", 7);
        store.SetString("got_skin_key0", "1001,");
        (void)store.Save();
    }
    {
        Engine::SettingsStore store(file);
        if (store.IsPersistent() && store.GetInt("PlayerCoin") != 7) std::abort();
    }
    fs::remove_all(folder, ec);
    return 0;
}
