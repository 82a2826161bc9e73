// The browser platform (emscripten): the page's shell (web/index.html and web/shell.js beside the
// game's .js) mounts the data folder on IndexedDB before main starts, shows the loading screen and
// turns the URL's parameters into the program's arguments. This side drives the frames, follows
// the tab's visibility and keeps the settings store's file synced to that storage, with a
// snapshot of its values in localStorage for the writes IndexedDB did not get before the tab
// closed.
#include "engine/platform/PlatformBackend.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/heap.h>
#include <emscripten/html5.h>
#include <emscripten/threading.h>
#include <malloc.h>

#include <functional>
#include <string>

#include "engine/log/Log.h"
#include "engine/platform/AppHost.h"
#include "engine/scene/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "engine/settings/StoreSnapshot.h"

// The page's side of the contract (shell.js); each is optional, so a bare page still runs.
// clang-format off
EM_JS(void, wash_web_first_frame, (), {
    if (Module.washFirstFrame) Module.washFirstFrame();
});
// After every commit of the store: its values as a snapshot text (StoreSnapshot.h), which the
// page keeps at once in localStorage, then it copies the store's file to IndexedDB.
EM_JS(void, wash_web_store_committed, (const char* snapshot), {
    if (Module.washStoreCommitted) Module.washStoreCommitted(UTF8ToString(snapshot));
});
// The snapshot the page kept in localStorage, when it is newer than the file IndexedDB gave
// back (a write the tab closed on before IndexedDB had it), else null.
EM_JS(char*, wash_web_newer_local_copy, (), {
    var text = Module.washNewerLocalCopy ? Module.washNewerLocalCopy() : null;
    return text ? stringToNewUTF8(text) : 0;
});
// The reason the page could not read its storage at start, or null when it could.
EM_JS(char*, wash_web_storage_refusal, (), {
    if (!Module.washStorageError) return 0;
    return stringToNewUTF8(String(Module.washStorageError));
});
EM_JS(void, wash_web_nothing_saved, (), {
    if (Module.washNothingSaved) Module.washNothingSaved();
});
// clang-format on

// WebLibrary.js: links the JS helpers SDL's inline JS calls.
extern "C" void wash_web_keep_sdl_helpers();

namespace Engine::Platform {
namespace {

// The backend's state: the one open host, the running loop and whether the player was told that
// nothing is saved.
struct WebState {
    AppHost* host = nullptr;
    SettingsStore* store = nullptr;
    bool toldNothingSaved = false;
    struct Loop {
        AppHost* host = nullptr;
        Scene* scene = nullptr;
        std::function<void()> finished;
    } loop;
};

WebState& State() {
    static WebState state;
    return state;
}

void TellNothingSaved(const std::string& reason) {
    WebState& s = State();
    if (s.toldNothingSaved) return;
    s.toldNothingSaved = true;
    const std::string file = s.store ? s.store->File().string() : std::string("settings.db");
    Log::Error("Settings store " + file + " cannot be kept in the browser's storage (" + reason +
               "); the game plays on, but nothing will be saved");
    wash_web_nothing_saved();
}

// Hidden tab: the game's pause (the store is saved then); visible again: resume. The animation
// frames stop while the tab is hidden, so this arrives between two frames.
EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    AppHost* host = State().host;
    Scene* scene = Scene::Active();
    if (!host || !scene) return EM_FALSE;
    Log::Info(event->hidden ? "Page hidden: the game pauses" : "Page shown: the game resumes");
    host->RaiseAppEvent(*scene, event->hidden ? AppEvent::Pause : AppEvent::Resume);
    return EM_FALSE;
}

}  // namespace

void BeforeHostOpen() {
    wash_web_keep_sdl_helpers();
}

void HostOpened(AppHost& host) {
    State().host = &host;
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibilityChange);
}

void HostClosing(AppHost& host) {
    if (State().host != &host) return;
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    State().host = nullptr;
}

namespace {
void LoopFrame(void*) {
    WebState::Loop& loop = State().loop;
    // Deterministic runs go frame after frame (zero timeouts), not at the display's rate.
    if (loop.host->FramesRun() == 0 && loop.host->Options().fixedDt > 0)
        emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, 0);
    if (loop.host->RunFrame(*loop.scene)) return;
    emscripten_cancel_main_loop();
    Log::Info("Frame loop ended after " + std::to_string(loop.host->FramesRun()) + " frames");
    std::function<void()> finished = std::move(loop.finished);
    loop = {};
    if (finished) finished();
}
}  // namespace

void RunFrames(AppHost& host, Scene& scene, std::function<void()> finished) noexcept {
    State().loop = {&host, &scene, std::move(finished)};
    // The browser calls LoopFrame once per animation frame; this call does not return, and the
    // stack below it (main's objects) stays as it is.
    emscripten_set_main_loop_arg(LoopFrame, nullptr, 0, EM_TRUE);
}

void FirstFrameShown() {
    wash_web_first_frame();
}

bool ThreadsAvailable() {
    return emscripten_has_threading_support();
}

MemoryUse Memory() {
    MemoryUse use;
    use.residentName = "wasm memory";
    use.residentKb = static_cast<long>(emscripten_get_heap_size() / 1024);
    // emscripten's allocator (dlmalloc) keeps its own statistics under the C name.
    const struct mallinfo info = mallinfo();
    use.heapInUseKb = static_cast<long>((size_t(info.uordblks) + size_t(info.hblkhd)) / 1024);
    return use;
}

void SettingsStoreOpened(SettingsStore& store) {
    WebState& s = State();
    s.store = &store;
    if (char* refusal = wash_web_storage_refusal()) {
        // Nothing could be read, and nothing written will last: the session lives in memory.
        const std::string reason(refusal);
        free(refusal);
        TellNothingSaved(reason);
        return;
    }
    store.SetCommitHook(
        [&store] { wash_web_store_committed(StoreSnapshotText(store.AllValues()).c_str()); });
    if (char* copy = wash_web_newer_local_copy()) {
        const std::string text(copy);
        free(copy);
        if (const auto values = ParseStoreSnapshot(text)) {
            Log::Warning("Settings store " + store.File().string() +
                         ": the page's local copy is newer than the browser's storage (the last "
                         "visit closed before its writes reached it); the progress is taken from "
                         "the copy");
            RestoreStoreSnapshot(store, *values);
        }
    }
}

}  // namespace Engine::Platform

// The page reports a failed copy to its storage (quota, storage refused after the start).
extern "C" EMSCRIPTEN_KEEPALIVE void wash_web_storage_failed(const char* reason) {
    Engine::Platform::TellNothingSaved(reason ? reason : "unknown error");
}
