// The desktop platform: SDL2 on X11/Wayland or off screen, files on disk, real threads.
#include "engine/platform/PlatformBackend.h"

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

// Every commit of the store is already on disk.
void SettingsStoreOpened(SettingsStore&) {}

}  // namespace Engine::Platform
