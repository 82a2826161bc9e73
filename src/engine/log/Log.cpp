/*
 * Sends each entry to two independent places: the spdlog logger, if the level passes the print
 * threshold, and every registered LogCapture, whatever the level. Captures register themselves on
 * construction and unregister on destruction, so the shared list holds plain pointers it does not
 * own. Two kinds of lock are involved, taken in a fixed order: the list's mutex first, then the
 * mutex of a single capture.
 */
#include "engine/log/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>

namespace Engine {
namespace {

// The logger and the list of live captures are process-wide by nature: every subsystem writes
// to the one engine log.
struct LogState {
    // Guards captures only; printLevel is atomic so that the print test needs no lock.
    std::mutex mutex;
    std::vector<LogCapture*> captures;
    std::shared_ptr<spdlog::logger> logger;
    std::atomic<int> printLevel{static_cast<int>(LogLevel::Info)};

    LogState() {
        logger = spdlog::stderr_color_mt("wash");
        logger->set_pattern("%^[%l]%$ %v");
        // printLevel decides what is printed; the logger passes everything it is handed.
        logger->set_level(spdlog::level::trace);
    }
};

// A function-local static is built on first use, so logging works even from another file's static
// initialiser.
LogState& State() {
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return spdlog::level::debug;
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    // Reached only by a value outside the enumerators; it is treated as an error.
    return spdlog::level::err;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text, std::string_view tag) {
    LogState& state = State();
    if (static_cast<int>(level) >= state.printLevel.load(std::memory_order_relaxed)) {
        if (tag.empty()) {
            // The text is passed as an argument, not as the format string, so braces in it are
            // printed as they are.
            state.logger->log(ToSpd(level), "{}", text);
        } else {
            state.logger->log(ToSpd(level), "[{}] {}", tag, text);
        }
    }
    // Held while the captures record, so a capture's destructor on another thread waits until the
    // entry is delivered. Record must not log: that would lock this non-recursive mutex again.
    std::lock_guard lock(state.mutex);
    if (state.captures.empty()) return;
    LogEntry entry{level, std::string(tag), std::string(text)};
    for (LogCapture* capture : state.captures) capture->Record(entry);
}

void Log::SetPrintLevel(LogLevel level) {
    State().printLevel.store(static_cast<int>(level), std::memory_order_relaxed);
}

LogCapture::LogCapture() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.captures.push_back(this);
}

LogCapture::~LogCapture() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    std::erase(state.captures, this);
}

void LogCapture::Record(const LogEntry& entry) {
    std::lock_guard lock(_mutex);
    _entries.push_back(entry);
}

// Returns a copy made under the lock, so the caller can iterate while other threads go on logging.
std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(_mutex);
    return _entries;
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(std::count_if(_entries.begin(), _entries.end(), [&](const LogEntry& e) {
        return e.level == level && e.text == text;
    }));
}

int LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(std::count_if(_entries.begin(), _entries.end(),
                                          [&](const LogEntry& e) { return e.level == level; }));
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(_mutex);
    return std::any_of(_entries.begin(), _entries.end(), [&](const LogEntry& e) {
        return e.level == level && e.text.find(fragment) != std::string::npos;
    });
}

void LogCapture::Clear() {
    std::lock_guard lock(_mutex);
    _entries.clear();
}

}  // namespace Engine
