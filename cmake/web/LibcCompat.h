#pragma once
// Given to every C++ file of the browser build (-include). Emscripten 3.1.6's libc++ lacks what
// the desktop's libstdc++ has and the game uses: std::to_chars / std::from_chars for
// floating-point numbers. They are added here with the standard's contracts (locale-independent,
// no leading '+' or blanks, result_out_of_range on overflow), built on strtod and snprintf in the
// C locale, which is the only locale a wasm program has.
#ifdef __cplusplus
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace std {

namespace wash_compat {

template <typename F>
from_chars_result ParseFloating(const char* first, const char* last, F& value) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    // strtod reads what from_chars refuses: blanks, '+', and "0x" hex in general format (where
    // from_chars reads the "0" only).
    if (p == last || *p == ' ' || *p == '\t' || *p == '\n' || *p == '+')
        return {first, errc::invalid_argument};
    string text(first, last);
    if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
        text.resize(size_t(p - first) + 1);
    errno = 0;
    char* end = nullptr;
    const double d = strtod(text.c_str(), &end);
    const size_t used = size_t(end - text.c_str());
    if (used == 0) return {first, errc::invalid_argument};
    const F f = static_cast<F>(d);
    const bool finite = d - d == 0;  // false for inf and nan
    const bool overflow = finite && f - f != F(0);
    const bool underflow = d != 0 && f == F(0);
    if ((errno == ERANGE && finite) || overflow || underflow)
        return {first + used, errc::result_out_of_range};
    value = f;
    return {first + used, errc{}};
}

template <typename F>
to_chars_result Format(char* first, char* last, F value, const char* conv, int precision) {
    char buffer[64];
    char spec[8] = "%.*";
    strncat(spec, conv, 2);
    const int n = snprintf(buffer, sizeof buffer, spec, precision, static_cast<double>(value));
    if (n < 0 || n > last - first) return {last, errc::value_too_large};
    memcpy(first, buffer, size_t(n));
    return {first + n, errc{}};
}

// The shortest %g text that reads back as the same value.
template <typename F>
to_chars_result Shortest(char* first, char* last, F value) {
    const int most = sizeof(F) == sizeof(float) ? 9 : 17;
    for (int p = 1; p < most; ++p) {
        char buffer[64];
        snprintf(buffer, sizeof buffer, "%.*g", p, static_cast<double>(value));
        if (static_cast<F>(strtod(buffer, nullptr)) == value)
            return Format(first, last, value, "g", p);
    }
    return Format(first, last, value, "g", most);
}

}  // namespace wash_compat

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    return wash_compat::ParseFloating(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return wash_compat::ParseFloating(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return wash_compat::Shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return wash_compat::Shortest(first, last, value);
}
template <typename F>
inline to_chars_result wash_to_chars(char* first, char* last, F value, chars_format fmt,
                                     int precision) {
    const char* conv = fmt == chars_format::fixed        ? "f"
                       : fmt == chars_format::scientific ? "e"
                                                         : "g";
    return wash_compat::Format(first, last, value, conv, precision);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format fmt,
                                int precision) {
    return wash_to_chars(first, last, value, fmt, precision);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt,
                                int precision) {
    return wash_to_chars(first, last, value, fmt, precision);
}

}  // namespace std

#endif
