/*
 * Turns numbers and text into characters directly in the caller's buffer, advancing the caller's
 * pointer as it goes. Integers are first measured as a sign, a fill, digits and padding, and are
 * written only if that whole length fits. A float is split into two such integer fields around a
 * point, with one fit check covering both. Text, including the words for NaN and infinity, takes a
 * separate path that stops at the buffer's end.
 */
#include "framework/formatter/Converter.h"

#include <algorithm>
#include <cmath>

namespace Extend::Formatter {

constinit const Converter Converter::instance{};

namespace {

// Starting at 1 gives zero one digit, so it prints as "0" rather than as nothing.
int DigitCount(uint64_t magnitude) {
    int n = 1;
    while (magnitude >= 10) {
        magnitude /= 10;
        ++n;
    }
    return n;
}

// One integer field: [pad spaces][sign][fill][digits], as described in Converter.h.
struct IntegerField {
    bool negative;
    uint64_t magnitude;
    int digits;
    int fill;
    int pad;

    IntegerField(bool neg, uint64_t mag, int argWidth, int integerWidth)
        : negative(neg), magnitude(mag), digits(DigitCount(mag)) {
        // Order matters: Core() reads fill, so pad must come last. For -7 with argWidth 6 and
        // integerWidth 3, fill is 2, Core() is 4 and pad is 2, giving "  -007".
        fill = std::max(0, integerWidth - digits);
        pad = std::max(0, argWidth - (Core()));
    }
    int Core() const { return (negative ? 1 : 0) + fill + digits; }
    int Length() const { return pad + Core(); }

    // Writes the field at dst (the caller has checked that it fits) and returns its end.
    char* WriteAt(char* dst, bool leadingZero) const {
        dst = std::fill_n(dst, pad, ' ');
        if (negative) *dst++ = '-';
        dst = std::fill_n(dst, fill, leadingZero ? '0' : ' ');
        char* last = dst + digits;
        uint64_t m = magnitude;
        // Digits come out lowest first, so they are stored backwards from the end.
        for (char* p = last; p != dst;) {
            *--p = static_cast<char>('0' + m % 10);
            m /= 10;
        }
        return last;
    }
};

bool Fits(const char* dst, const char* end, int length) {
    // Compares with the room left, because forming a pointer beyond the buffer would be undefined.
    return dst <= end && length <= end - dst;
}

void WriteInteger(char*& dst, char* end, bool negative, uint64_t magnitude,
                  const FormatSpec& spec) {
    IntegerField field(negative, magnitude, spec.argWidth, spec.integerWidth);
    if (!Fits(dst, end, field.Length())) return;
    dst = field.WriteAt(dst, spec.leadingZero);
}

void WriteText(char*& dst, char* end, std::string_view text, int argWidth) {
    const auto length = static_cast<long long>(text.size());
    if (argWidth > 0)
        for (long long i = length; i < argWidth && dst < end; ++i) *dst++ = ' ';
    for (char c : text) {
        if (dst >= end) return;
        *dst++ = c;
    }
    // Widened before negating, since the most negative int has no positive counterpart. Text of 3
    // characters at width -5 gets 2 trailing spaces.
    if (argWidth < 0)
        for (long long i = length; i < -static_cast<long long>(argWidth) && dst < end; ++i)
            *dst++ = ' ';
}

constexpr int kMaxComputedFraction = 9;  // beyond this a float has no digits left to show

}  // namespace

void Converter::Convert(char*& dst, char* end, int value, const FormatSpec& spec) const {
    // Through 64 bits, so the most negative int has a magnitude too.
    const auto wide = static_cast<int64_t>(value);
    WriteInteger(dst, end, wide < 0, static_cast<uint64_t>(wide < 0 ? -wide : wide), spec);
}

void Converter::Convert(char*& dst, char* end, uint8_t value, const FormatSpec& spec) const {
    WriteInteger(dst, end, false, value, spec);
}

void Converter::Convert(char*& dst, char* end, uint32_t value, const FormatSpec& spec) const {
    WriteInteger(dst, end, false, value, spec);
}

void Converter::Convert(char*& dst, char* end, float value, const FormatSpec& spec) const {
    // Handled before the arithmetic below, because neither NaN nor infinity can be converted to an
    // integer.
    if (std::isnan(value)) return WriteText(dst, end, "NaN", spec.argWidth);
    if (std::isinf(value))
        return WriteText(dst, end, value < 0 ? "-Infinity" : "Infinity", spec.argWidth);

    const int f = spec.fractWidth == 0 ? 2 : spec.fractWidth;
    const bool negative = value < 0;
    const float magnitude = std::fabs(value);

    const double whole = std::floor(static_cast<double>(magnitude));
    const uint64_t integerPart =
        whole >= 1.8e19 ? UINT64_MAX : static_cast<uint64_t>(whole);  // beyond: saturate

    // The fraction in 32-bit arithmetic, like every other float sum of the game, then cut off.
    const int computed = std::min(f, kMaxComputedFraction);
    float scale = 1.0f;
    for (int i = 0; i < computed; ++i) scale *= 10.0f;
    // For 1.0625 and two digits, 106.25 is floored to 106 and the remainder by 100 leaves 6.
    const double scaled = std::floor(static_cast<double>(magnitude * scale));
    const auto fraction = static_cast<uint64_t>(std::fmod(scaled, static_cast<double>(scale)));

    // The point and fraction are taken out of the width: argWidth 8 with two decimals leaves 5 for
    // the integer field.
    IntegerField integerField(negative, integerPart, spec.argWidth - f - 1, spec.integerWidth);
    // The minimum width restores leading zeros, so a fraction of 6 becomes "06".
    IntegerField fractionField(false, fraction, 0, computed);
    const int length = integerField.Length() + 1 + f;
    if (!Fits(dst, end, length)) return;

    char* p = integerField.WriteAt(dst, spec.leadingZero);
    *p++ = '.';
    p = fractionField.WriteAt(p, true);
    // Digits past the ninth are plain zeros.
    dst = std::fill_n(p, f - computed, '0');
}

void Converter::Convert(char*& dst, char* end, std::string_view value,
                        const FormatSpec& spec) const {
    WriteText(dst, end, value, spec.argWidth);
}

}  // namespace Extend::Formatter
