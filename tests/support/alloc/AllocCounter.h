#pragma once
// Counts the allocations made through the global operator new (every thread, so the work of jobs
// counts too) while a piece of code runs. The replacement lives in AllocCounter.cpp, linked only
// into the programs that use this header (target wash::alloc_counter).
//
// Under a sanitizer the sanitizer runtime owns operator new: nothing is replaced, Available() is
// false and every count is 0.

namespace AllocCount {

// False when a sanitizer runtime owns operator new and nothing can be counted.
bool Available();

// Start resets the count and turns counting on; Stop turns it off and returns the count. Both are
// cheap (two plain atomic stores), so a benchmark may wrap each timed call.
void Start();
long long Stop();

// Allocations made while `fn` runs.
template <class Fn>
long long During(Fn&& fn) {
    Start();
    fn();
    return Stop();
}

}  // namespace AllocCount
