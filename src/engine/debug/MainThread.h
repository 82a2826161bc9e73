#pragma once
// "Main thread only", checked. Debug builds (WASH_DEBUG_CHECKS) abort with a message when an
// entry point marked with WASH_MAIN_THREAD_GUARD() runs on any other thread; release builds
// compile the guard to nothing.
//
// The main thread is the thread that starts the process (it runs the static initialisers). A host
// whose frame loop runs on another thread (a phone's game thread) calls MainThread::Bind() from
// that thread before the first frame.

#include "engine/debug/DebugChecks.h"

namespace Engine::MainThread {

// Makes the calling thread the main thread from now on.
void Bind();
// True on the main thread.
bool IsCurrent();

}  // namespace Engine::MainThread

#if WASH_DEBUG_CHECKS
#define WASH_MAIN_THREAD_GUARD()                                                       \
    do {                                                                               \
        if (!::Engine::MainThread::IsCurrent())                                        \
            ::Engine::Debug::FailCheck("main thread only: called from another thread", \
                                       __PRETTY_FUNCTION__, __FILE__, __LINE__);       \
    } while (0)
#else
#define WASH_MAIN_THREAD_GUARD() ((void)0)
#endif
