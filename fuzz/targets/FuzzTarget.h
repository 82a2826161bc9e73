#pragma once
// One fuzz target: a function that takes arbitrary bytes and must neither crash, hang nor leak
// whatever they are. Each target file defines its function with WASH_FUZZ_TARGET(Name) { ... };
// built for libFuzzer (WASH_LIBFUZZER) the file also defines the fuzzer's entry point, built into
// the test suite it does not, so one test program can replay the found inputs of every target.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/log/Log.h"

namespace WashFuzz {

// Content errors are logged by design; printing thousands of them a second would be the
// fuzzer's main cost. Entries are still formatted and seen by captures.
inline void SilenceLog() {
    Engine::Log::SetPrintLevel(
        static_cast<Engine::LogLevel>(static_cast<int>(Engine::LogLevel::Error) + 1));
}

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace WashFuzz

#ifdef WASH_LIBFUZZER
#define WASH_FUZZ_ENTRY(name)                                                 \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { \
        return WashFuzz::name(data, size);                                    \
    }
#else
#define WASH_FUZZ_ENTRY(name)
#endif

#define WASH_FUZZ_TARGET(name)                  \
    namespace WashFuzz {                        \
    int name(const uint8_t* data, size_t size); \
    }                                           \
    WASH_FUZZ_ENTRY(name)                       \
    int WashFuzz::name(const uint8_t* data, size_t size)
