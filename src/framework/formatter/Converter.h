#pragma once
// Writers of single values into a character buffer, digit by digit, without intermediate
// strings: int, uint8_t, uint32_t, float and strings. Nothing here allocates.
//
// Numbers are written whole or not at all: a number whose field does not fit before `end`
// writes nothing and leaves `dst` where it was. Strings are cut off at `end`.

#include <cstdint>
#include <string_view>

#include "framework/formatter/FormatSpec.h"

namespace Extend::Formatter {

template <class T>
class IConverter {
public:
    // Writes `value` at `dst`, never past `end`, and moves `dst` past what it wrote.
    virtual void Convert(char*& dst, char* end, T value, const FormatSpec& formatSpec) const = 0;

protected:
    ~IConverter() = default;
};

class Converter final : public IConverter<int>,
                        public IConverter<uint8_t>,
                        public IConverter<uint32_t>,
                        public IConverter<float>,
                        public IConverter<std::string_view> {
public:
    static const Converter instance;

    // Sign, then the fill to integerWidth digits, then the digits; spaces before all that up to
    // argWidth.
    void Convert(char*& dst, char* end, int value, const FormatSpec& formatSpec) const override;
    void Convert(char*& dst, char* end, uint8_t value, const FormatSpec& formatSpec) const override;
    // The whole unsigned range is written as it is.
    void Convert(char*& dst, char* end, uint32_t value,
                 const FormatSpec& formatSpec) const override;
    // Integer part, ".", then fractWidth digits (2 when 0), cut off rather than rounded; a
    // negative value keeps its sign even when its integer part is 0 ("-0.50").
    void Convert(char*& dst, char* end, float value, const FormatSpec& formatSpec) const override;
    void Convert(char*& dst, char* end, std::string_view value,
                 const FormatSpec& formatSpec) const override;
};

}  // namespace Extend::Formatter
