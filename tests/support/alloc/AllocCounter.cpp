/*
 * Replaces the global operator new and delete with versions built on malloc and free, and counts
 * calls to new between Start and Stop. The new forms end in Allocate, which reads the shared flag
 * and raises the shared counter. In sanitizer builds the replacement is left out and the counter
 * stays at 0.
 */
#include "support/alloc/AllocCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define ALLOC_COUNT_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// A compiler that passes both checks defines the macro twice, which is legal because the two
// definitions are identical.
#define ALLOC_COUNT_SANITIZED 1
#endif

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long long> g_count{0};
}  // namespace

namespace AllocCount {

bool Available() {
#if defined(ALLOC_COUNT_SANITIZED)
    return false;
#else
    return true;
#endif
}

// Release and acquire are enough: code that allocates on another thread was handed its work
// after Start and handed it back before Stop (a job queue's own synchronisation), and plain
// stores keep the cost of wrapping a single timed call small.
void Start() {
    // Reset before the flag goes up, so that no allocation counted in the new run is wiped by the
    // reset.
    g_count.store(0, std::memory_order_relaxed);
    g_counting.store(true, std::memory_order_release);
}

long long Stop() {
    g_counting.store(false, std::memory_order_release);
    return g_count.load(std::memory_order_acquire);
}

}  // namespace AllocCount

#if !defined(ALLOC_COUNT_SANITIZED)
namespace {

// An alignment of 0 stands for the plain forms of new and leads to malloc. The count goes up
// before the memory is requested, so a failed request counts too.
void* Allocate(std::size_t size, std::size_t alignment) {
    if (g_counting.load(std::memory_order_relaxed)) g_count.fetch_add(1);
    // malloc(0) may return null, which would be taken for a failure below, while new must return a
    // valid pointer for size 0.
    if (size == 0) size = 1;
    // malloc already serves alignments up to max_align_t. Above that the size is rounded up to a
    // multiple of the alignment, as aligned_alloc asks: 100 bytes at alignment 64 become (100 +
    // 63) / 64 * 64 = 128.
    void* p = alignment > alignof(std::max_align_t)
                  ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                  : std::malloc(size);
    if (!p) throw std::bad_alloc();
    return p;
}

void* AllocateNoThrow(std::size_t size, std::size_t alignment) noexcept {
    try {
        return Allocate(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

void* operator new(std::size_t n) {
    return Allocate(n, 0);
}
void* operator new[](std::size_t n) {
    return Allocate(n, 0);
}
void* operator new(std::size_t n, std::align_val_t a) {
    return Allocate(n, std::size_t(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return Allocate(n, std::size_t(a));
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return AllocateNoThrow(n, 0);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return AllocateNoThrow(n, 0);
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AllocateNoThrow(n, std::size_t(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AllocateNoThrow(n, std::size_t(a));
}

// Memory from malloc and from aligned_alloc is both released with free, so the delete forms can
// ignore size and alignment.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
#endif
