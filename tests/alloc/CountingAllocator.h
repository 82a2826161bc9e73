#pragma once
// Counts the allocations made through the global operator new (every thread, so the work of jobs
// counts too) while a piece of code runs. The replacement lives in CountingAllocator.cpp and
// only in this test program.

#include <gtest/gtest.h>

namespace AllocCount {

// False when a sanitizer runtime owns operator new and nothing can be counted.
bool Available();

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

#define SKIP_WITHOUT_ALLOCATION_COUNT()                                                     \
    do {                                                                                    \
        if (!AllocCount::Available())                                                       \
            GTEST_SKIP() << "a sanitizer owns operator new: allocations cannot be counted"; \
    } while (0)
