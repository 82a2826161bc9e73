#pragma once
// The Java VM tests run on. One VM per process, as in the game; every test program process starts
// its own.

#include <gtest/gtest.h>

#include <memory>

#include "java/jni/JniBackend.h"

namespace JavaTest {

// The sanitizers' runtimes and the VM's own signal handling do not mix.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define WASH_TEST_NO_JAVA_VM 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define WASH_TEST_NO_JAVA_VM 1
#endif
#endif
#ifdef WASH_TEST_NO_JAVA_VM
inline constexpr bool kVmUsable = false;
#else
inline constexpr bool kVmUsable = true;
#endif

#ifdef WASH_JAVA_FIXTURES_JAR
// The bridge tests' VM: the game's jar and the fixtures' jar, with checked JNI use (-Xcheck:jni
// reports a call made with an exception pending, or a bad reference).
inline std::unique_ptr<Engine::Java::Jni::JniBackend> MakeJniBackend() {
    Engine::Java::Jni::JavaVmOptions options;
    options.classPath = {WASH_JAVA_GAME_JAR, WASH_JAVA_FIXTURES_JAR};
    options.extra = {"-Xcheck:jni"};
    return Engine::Java::Jni::CreateJniBackend(options);
}
#endif

}  // namespace JavaTest

// Skips the test where the VM cannot run (sanitizer builds).
#define SKIP_WITHOUT_JAVA_VM()                                                      \
    do {                                                                            \
        if (!JavaTest::kVmUsable) GTEST_SKIP() << "no Java VM in sanitizer builds"; \
    } while (0)
