#pragma once
// What the app host leaves to the platform it runs on. Each platform is one folder of this one
// (desktop/, web/) holding PlatformBackend.cpp; the build compiles exactly one of them, so no
// other code asks which platform it is on.
//
//   desktop  SDL2 on X11/Wayland (or off screen): a plain frame loop, threads, files on disk.
//   web      emscripten in a browser page: one frame per animation frame of the page (the loop
//            yields to the browser between frames), the tab's visibility as pause and resume, the
//            data folder in the page's IndexedDB storage, threads only in a cross-origin
//            isolated page.
//
// Every call is made on the main thread and costs nothing per frame beyond what it says.

#include <filesystem>
#include <functional>

namespace Engine {

class AppHost;
class Scene;
class SettingsStore;

namespace Platform {

// Before the host starts SDL: hints the platform needs.
void BeforeHostOpen();
// The host's window, context and renderer are up (web: the page's visibility is watched from now).
void HostOpened(AppHost& host);
// The host is closing its window.
void HostClosing(AppHost& host);
// Runs host.RunFrame(scene) until it returns false, then `finished`. On the desktop that is a
// plain loop and the call returns after `finished`. In a browser the page's animation frames drive
// the frames (in deterministic mode zero timeouts, so scripted runs are not held to the display's
// rate) and the call never returns: it leaves the caller's stack in place, with every object on
// it alive, and hands control back to the browser; `finished` runs after the last frame.
void RunFrames(AppHost& host, Scene& scene, std::function<void()> finished) noexcept;
// The first frame is on the screen (web: the page takes its loading screen away).
void FirstFrameShown();

// False where a std::thread cannot be started (a browser page that is not cross-origin isolated):
// work meant for a worker thread is then done on the calling thread.
bool ThreadsAvailable();

// What the process holds in memory, for diagnostics (--stats). Costs a few microseconds (the
// desktop reads /proc); never call it per frame.
//   desktop  resident: the process's resident set (VmRSS), what the system gives it now.
//   web      resident: the size of the wasm memory. A browser gives a page no figure of its own
//            process; the wasm memory is what the game's code, stack and heap live in, grows
//            when the allocator needs more and never shrinks, so it is the high-water mark of
//            the game's C++ memory. The browser's own share (JS, the GPU's buffers, the pack's
//            files in memory) comes on top and is not seen from the page.
//   both     heapInUse: what the allocator has handed out and not got back; against the
//            resident figure it tells a leak from memory the allocator keeps.
struct MemoryUse {
    const char* residentName = "RSS";  // the figure's name in a log line: "RSS", "wasm memory"
    long residentKb = 0;               // 0 when it cannot be read
    long heapInUseKb = 0;
};
MemoryUse Memory();

// The app's settings store was opened: the browser backend keeps the store's file in the page's
// persistent storage (synced after every commit, with a snapshot of its values in localStorage
// that a start takes when it is newer than the file) and says once when that storage is refused.
void SettingsStoreOpened(SettingsStore& store);

}  // namespace Platform
}  // namespace Engine
