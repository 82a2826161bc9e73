#pragma once
// Death tests of the checks only debug builds carry (WASH_DEBUG_CHECKS): they run where the checks
// are compiled in and are skipped, with the reason, in release builds.
//
// Death tests re-run the test program for the dying statement ("threadsafe" style): the program
// has worker threads by then, and a plain fork would copy them half-way through their work.

#include <gtest/gtest.h>

#include <thread>
#include <utility>

#include "engine/debug/DebugChecks.h"

#if WASH_DEBUG_CHECKS
#define SKIP_WITHOUT_DEBUG_CHECKS() GTEST_FLAG_SET(death_test_style, "threadsafe")
#else
#define SKIP_WITHOUT_DEBUG_CHECKS() \
    GTEST_SKIP() << "debug checks are compiled out of this build (NDEBUG)"
#endif

namespace TestSupport {

// Runs `fn` on a thread of its own and waits for it.
template <class Fn>
void OnAnotherThread(Fn&& fn) {
    std::thread t(std::forward<Fn>(fn));
    t.join();
}

}  // namespace TestSupport
