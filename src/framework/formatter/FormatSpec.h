#pragma once
// How one placeholder asks for its argument to be written: "{index,argWidth:CCC.CC}".

namespace Extend::Formatter {

struct FormatSpec {
    // Minimum width of the whole argument: positive pads on the left with spaces; negative
    // (strings only) pads on the right to its absolute value.
    int argWidth = 0;
    // The digit fill is "0" rather than a space.
    bool leadingZero = false;
    // Minimum number of integer digits, filled before the digits.
    int integerWidth = 0;
    // Digits after the point for real numbers; 0 means 2.
    int fractWidth = 0;
};

}  // namespace Extend::Formatter
