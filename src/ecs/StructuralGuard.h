#pragma once
// Debug-build checks of when the world's structure may change. Structural changes (create,
// destroy, add or remove a component, instantiate, command-buffer playback) are made on the main
// thread, never while a job body runs nor while a main-thread iteration walks the world's chunks
// (ForEachChunk, Run): rows would move under the iteration. A change at the wrong time aborts
// with a message naming the operation. Release builds compile every part of this to nothing.
//
// Job bodies are marked per thread: a main thread waiting for jobs runs queued job work itself,
// so "on the main thread" alone does not tell a job body from main-thread code.

#include "engine/debug/MainThread.h"

namespace Ecs::Detail {

#if WASH_DEBUG_CHECKS
inline thread_local int t_jobBodies = 0;  // job bodies running on this thread

class JobBodyScope {
public:
    JobBodyScope() { ++t_jobBodies; }
    ~JobBodyScope() { --t_jobBodies; }
    JobBodyScope(const JobBodyScope&) = delete;
    JobBodyScope& operator=(const JobBodyScope&) = delete;
};
#else
class JobBodyScope {
public:
    JobBodyScope() {}  // user-provided: a scope object, never an unused variable
};
#endif

}  // namespace Ecs::Detail

// At the top of every structural operation of `em` (an EntityManager).
#if WASH_DEBUG_CHECKS
#define ECS_STRUCTURAL_CHANGE_GUARD(em) \
    (em).CheckStructuralChange(__PRETTY_FUNCTION__, __FILE__, __LINE__)
#else
#define ECS_STRUCTURAL_CHANGE_GUARD(em) ((void)0)
#endif
