#include "engine/debug/MainThread.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/log/Log.h"

namespace Engine {
namespace {

// Created on first use, so no initialisation order can leave it empty; the first use is forced
// during static initialisation below, which runs on the thread that starts the process.
std::atomic<std::thread::id>& MainId() {
    static std::atomic<std::thread::id> id{std::this_thread::get_id()};
    return id;
}
[[maybe_unused]] const bool kMainIdTaken = (MainId(), true);

}  // namespace

void MainThread::Bind() {
    MainId().store(std::this_thread::get_id(), std::memory_order_relaxed);
}

bool MainThread::IsCurrent() {
    return MainId().load(std::memory_order_relaxed) == std::this_thread::get_id();
}

void Debug::FailCheck(const char* what, const char* function, const char* file, int line) {
    const std::string text =
        std::string(what) + " (" + function + ", " + file + ":" + std::to_string(line) + ")";
    // Straight to stderr first: the log may be what is misused, and the process ends here.
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    Log::Error(text, "Debug");
    std::abort();
}

}  // namespace Engine
