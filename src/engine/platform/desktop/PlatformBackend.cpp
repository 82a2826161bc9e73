// The desktop platform: SDL2 on X11/Wayland or off screen, files on disk, real threads.
#include "engine/platform/PlatformBackend.h"

#include <malloc.h>

#include <cstdio>

#include "engine/platform/AppHost.h"

namespace Engine::Platform {

void BeforeHostOpen() {}

void HostOpened(AppHost&) {}

void HostClosing(AppHost&) {}

void RunFrames(AppHost& host, Scene& scene, std::function<void()> finished) noexcept {
    while (host.RunFrame(scene)) {
    }
    finished();
}

void FirstFrameShown() {}

bool ThreadsAvailable() {
    return true;
}

MemoryUse Memory() {
    MemoryUse use;
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmRSS: %ld kB", &use.residentKb) == 1) break;
        std::fclose(f);
    }
    const struct mallinfo2 info = mallinfo2();
    use.heapInUseKb = static_cast<long>((info.uordblks + info.hblkhd) / 1024);
    return use;
}

// Every commit of the store is already on disk.
void SettingsStoreOpened(SettingsStore&) {}

}  // namespace Engine::Platform
