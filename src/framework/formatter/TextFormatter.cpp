/*
 * Walks the format once, copying literal text and handing each placeholder's argument to the
 * writer stored in its slot. A placeholder is parsed completely into an index and a FormatSpec
 * before its slot is looked at, so a missing brace is reported ahead of a bad index or argument.
 * Writers advance the shared output position, and the distance from the buffer's start is the
 * result. An exception leaves the text written so far in the buffer.
 */
#include "framework/formatter/TextFormatter.h"

#include <algorithm>
#include <climits>

namespace Extend::Formatter {

namespace {

// An optional "-" and decimal digits; no digits read as 0. Saturates instead of overflowing.
int ReadNumber(std::string_view format, std::size_t& i) {
    bool negative = false;
    if (i < format.size() && format[i] == '-') {
        negative = true;
        ++i;
    }
    long long n = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
        // Capping at each step keeps n * 10 well within long long, however many digits follow.
        n = std::min<long long>(n * 10 + (format[i] - '0'), INT_MAX);
        ++i;
    }
    return static_cast<int>(negative ? -n : n);
}

int CountRun(std::string_view format, std::size_t& i, char c) {
    int n = 0;
    while (i < format.size() && format[i] == c) {
        ++n;
        ++i;
    }
    return n;
}

[[noreturn]] void ThrowTypeError(int index, const char* why) {
    // Built only on the error path; the text names the placeholder.
    throw FormatTypeError("Argument " + std::to_string(index) + " " + why);
}

}  // namespace

int TextFormatter::WriteSlots(std::span<char> dst, int destIdx, std::string_view format,
                              const Slot (&slots)[MaxArguments]) {
    // Positions are returned as int, so at most INT_MAX characters are used.
    const auto size = static_cast<int>(std::min<std::size_t>(dst.size(), INT_MAX));
    char* const begin = dst.data();
    char* const end = begin + size;
    // An out-of-range start is pulled to the nearest edge; at the far edge nothing is written and
    // the buffer size is returned.
    char* out = begin + std::clamp(destIdx, 0, size);

    std::size_t i = 0;
    const std::size_t n = format.size();
    // Parsing also stops once the buffer is full, so a malformed remainder beyond that point
    // raises nothing.
    while (i < n && out < end) {
        const char c = format[i++];
        if (c == '}') {
            if (i < n && format[i] == '}') {
                ++i;
                *out++ = '}';
                continue;
            }
            throw FormatError("You must escape curly braces");
        }
        if (c != '{') {
            *out++ = c;
            continue;
        }
        if (i < n && format[i] == '{') {
            ++i;
            *out++ = '{';
            continue;
        }

        // A placeholder: index, optional ",width", optional ":CCC.CC", then up to "}".
        const int index = ReadNumber(format, i);
        FormatSpec spec;
        if (i < n && format[i] == ',') {
            ++i;
            spec.argWidth = ReadNumber(format, i);
        }
        if (i < n && format[i] == ':') {
            ++i;
            // "{0:}" has an empty digit pattern; the closing brace is never a pattern character.
            if (i < n && format[i] != '}') {
                // The first character after the colon sets the pattern, and only repeats of it
                // count. "000.00" gives 3 integer digits, zero fill and 2 decimals; in "0.##" the
                // fraction run is 0, which selects the default.
                const char pattern = format[i];
                spec.integerWidth = CountRun(format, i, pattern);
                spec.leadingZero = pattern == '0';
                if (i < n && format[i] == '.') {
                    ++i;
                    spec.fractWidth = CountRun(format, i, pattern);
                }
            }
        }
        while (i < n && format[i] != '}') ++i;
        if (i >= n) throw FormatError("Invalid format. Missing '}'?");
        ++i;

        if (index < 0 || index >= MaxArguments) throw FormatIndexError(std::to_string(index));
        const Slot& slot = slots[index];
        switch (slot.kind) {
            case Slot::Kind::Missing:
                // Does not return, so there is no fall-through into the next case.
                ThrowTypeError(index, "was not supplied");
            case Slot::Kind::Unsupported:
                ThrowTypeError(index, "has a type that cannot be formatted");
            case Slot::Kind::Number: {
                char* before = out;
                // A number that fits writes at least one character, so an unmoved position can
                // only mean it did not fit.
                slot.write(out, end, slot.value, spec);
                // A number too long for the rest of the buffer is left out; the text ends here.
                if (out == before) return static_cast<int>(out - begin);
                break;
            }
            case Slot::Kind::Text:
                slot.write(out, end, slot.value, spec);
                break;
        }
    }
    return static_cast<int>(out - begin);
}

}  // namespace Extend::Formatter
