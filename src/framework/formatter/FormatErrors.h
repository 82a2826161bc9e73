#pragma once
// What TextFormatter raises for a malformed format. The game's formats are fixed texts that never
// contain these, so they reach the caller as exceptions rather than being logged.

#include <stdexcept>
#include <string>

namespace Extend::Formatter {

// "You must escape curly braces" or "Invalid format. Missing '}'?".
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A placeholder index outside 0-5; the message is the index in decimal.
class FormatIndexError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// A placeholder whose argument was not supplied or has a type that cannot be formatted.
class FormatTypeError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

}  // namespace Extend::Formatter
