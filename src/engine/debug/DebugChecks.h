#pragma once
// The one switch for checks that only debug builds carry: WASH_DEBUG_CHECKS is 1 unless NDEBUG
// is defined (release builds), and may be set on the compiler's command line to force either way.
// Code under the switch must cost nothing when it is 0: no members, no calls, no branches.

#if !defined(WASH_DEBUG_CHECKS)
#if defined(NDEBUG)
#define WASH_DEBUG_CHECKS 0
#else
#define WASH_DEBUG_CHECKS 1
#endif
#endif

namespace Engine::Debug {

// A broken contract found by a debug check: writes "<what> (<function>, <file>:<line>)" to
// standard error and to the log, then aborts. Programmer errors, never content errors.
[[noreturn]] void FailCheck(const char* what, const char* function, const char* file, int line);

}  // namespace Engine::Debug
