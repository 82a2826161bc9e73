#pragma once
// Callback lists the frame loop runs at fixed points of every frame (see AppHost::RunFrame for
// the whole order), and listeners for app events. Registration is allowed at any time, also from
// inside a callback; a callback added during a run is first called in the next run, one removed
// during a run is not called any more. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

enum class FramePhase {
    FrameStart,       // after input, before the scene's components (Java-bridge messages)
    AfterComponents,  // after the components' Update, before the entity world's systems
    AfterRender,      // after the frame was drawn, before destroyed objects are flushed
};

// The entity world's two fixed places in the frame (see AppHost::RunFrame): its systems run
// after the scene's components and their hooks, its draw submission after LateUpdate, right
// before the frame is drawn. Set where the program is assembled; either may be empty.
struct WorldPhases {
    std::function<void(float deltaTime)> Update;
    std::function<void()> SubmitDraw;
};

enum class AppEvent {
    Pause,    // the app went to the background (desktop: minimised or focus lost)
    Resume,   // it came back
    Quit,     // the loop is about to end
    BackKey,  // the back key went down (Escape on desktop)
};

class CallbackList {
public:
    using Id = uint64_t;
    Id Add(std::function<void()> fn);
    void Remove(Id id);
    void Run();
    size_t Size() const;
    void Clear() { _entries.clear(); }

private:
    struct Entry {
        Id id;
        // Shared so a run can keep the callable alive while the list reallocates, and a stateful
        // callable (a lambda with mutable captures) keeps its state from one run to the next.
        std::shared_ptr<std::function<void()>> fn;
        bool removed = false;
    };
    std::vector<Entry> _entries;
    Id _next = 1;
    int _running = 0;
};

}  // namespace Engine
