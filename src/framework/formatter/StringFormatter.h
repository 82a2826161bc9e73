#pragma once
// TextFormatter around one shared 1024-character buffer, returning a new string: the only
// allocation is the result. Main thread only (the buffer is shared).
//
//     std::string name = StringFormatter::Format("{0}_{1}", adScene, state);

#include <span>
#include <string>
#include <string_view>

#include "framework/formatter/TextFormatter.h"

class StringFormatter {
public:
    static constexpr int BufferSize = 1024;

    template <class... Args>
    requires(sizeof...(Args) >= 1 && sizeof...(Args) <= 6) static std::string
        Format(std::string_view format, const Args&... args) {
        const int length = Extend::Formatter::TextFormatter::Write(_buf, 0, format, args...);
        return std::string(_buf, static_cast<std::size_t>(length));
    }

    // A format without arguments (braces escaped as "{{" and "}}").
    static std::string Write(std::string_view format);

private:
    static char _buf[BufferSize];
};
