#pragma once
// The allocation count of the shared counter (support/alloc/AllocCounter.h), and the skip for the
// builds where it cannot count.

#include <gtest/gtest.h>

#include "support/alloc/AllocCounter.h"

#define SKIP_WITHOUT_ALLOCATION_COUNT()                                                     \
    do {                                                                                    \
        if (!AllocCount::Available())                                                       \
            GTEST_SKIP() << "a sanitizer owns operator new: allocations cannot be counted"; \
    } while (0)
