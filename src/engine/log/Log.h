#pragma once
// The engine's log. Content and data failures are logged here and the game goes on with a safe
// value; nothing is thrown at the player. Texts are written exactly as given (no prefix inside the
// text), so tests can match the game's own messages character for character.
//
// Output goes to standard error through spdlog. A LogCapture held by a test records every entry
// written while it lives, on any thread.

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Debug entries (per-frame traces such as every haptic pulse) are below the default print level.
enum class LogLevel { Debug = -1, Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string tag;  // empty when the entry has no tag
    std::string text;
};

namespace Log {
void Write(LogLevel level, std::string_view text, std::string_view tag = {});
inline void Debug(std::string_view text, std::string_view tag = {}) {
    Write(LogLevel::Debug, text, tag);
}
inline void Info(std::string_view text, std::string_view tag = {}) {
    Write(LogLevel::Info, text, tag);
}
inline void Warning(std::string_view text, std::string_view tag = {}) {
    Write(LogLevel::Warning, text, tag);
}
inline void Error(std::string_view text, std::string_view tag = {}) {
    Write(LogLevel::Error, text, tag);
}
// Entries below this level are not printed (captures still see every entry).
void SetPrintLevel(LogLevel level);
}  // namespace Log

// Records what is logged while it exists. Captures nest: each one sees every entry.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    // Entries of this level whose text equals `text` exactly.
    int Count(LogLevel level, std::string_view text) const;
    // Entries of this level (any text).
    int Count(LogLevel level) const;
    // True when some entry of this level contains `fragment`.
    bool Contains(LogLevel level, std::string_view fragment) const;
    void Clear();

private:
    friend void Log::Write(LogLevel, std::string_view, std::string_view);
    void Record(const LogEntry& entry);

    mutable std::mutex _mutex;
    std::vector<LogEntry> _entries;
};

}  // namespace Engine
