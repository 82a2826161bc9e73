#pragma once
// Happens-before marks for the thread sanitizer. oneTBB (one of the job schedulers, JobBackend.h)
// is not built with the sanitizer, so the hand-offs it makes between threads (a job queued here,
// run there) are invisible to it; the job code marks them itself: the thread that hands work over
// releases a token, the thread that picks it up acquires it. The pool scheduler needs no marks
// (its locks and atomics are instrumented); they cost nothing there. Compiled away in every
// other build.

#if defined(__SANITIZE_THREAD__)
#define ECS_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ECS_THREAD_SANITIZER 1
#endif
#endif

#if defined(ECS_THREAD_SANITIZER)
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
#endif

namespace Ecs::Detail {

inline void HandOver(const void* token) {
#if defined(ECS_THREAD_SANITIZER)
    __tsan_release(const_cast<void*>(token));
#else
    (void)token;
#endif
}

inline void TakeOver(const void* token) {
#if defined(ECS_THREAD_SANITIZER)
    __tsan_acquire(const_cast<void*>(token));
#else
    (void)token;
#endif
}

}  // namespace Ecs::Detail
