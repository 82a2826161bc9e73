/*
 * Formats argument-free text into the shared buffer, then copies out exactly the length written.
 */
#include "framework/formatter/StringFormatter.h"

char StringFormatter::_buf[StringFormatter::BufferSize];

std::string StringFormatter::Write(std::string_view format) {
    const int length = Extend::Formatter::TextFormatter::Write(_buf, 0, format);
    return std::string(_buf, static_cast<std::size_t>(length));
}
