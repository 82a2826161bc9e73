#pragma once
// A composite formatter that writes "{0}"-style formats with up to six typed arguments straight
// into a character buffer. Arguments keep their own types (int, uint8_t, uint32_t, float,
// strings); none is turned into a string or an object first, and nothing is allocated.
//
//     char buf[64];
//     int length = Extend::Formatter::TextFormatter::Write(buf, 0, "FirstOpen_{0}", screenName);
//
// Placeholders: "{index[,argWidth][:CCC[.CC]]}" where index is 0-5, argWidth pads (negative pads
// strings on the right), the run of C characters after ":" gives the minimum integer digits
// (zero-filled when C is "0") and the run after "." the fraction digits of a float (2 when none).
// "{{" and "}}" write a single brace.
//
// Malformed formats throw (see FormatErrors.h): a lone "}", a "{" without "}", an index outside
// 0-5, an index whose argument is missing or has a type without a converter.
// Text reaching the end of the buffer is cut off there; a number that does not fit in the rest
// of the buffer is left out and the text ends before it.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/formatter/Converter.h"
#include "framework/formatter/FormatErrors.h"
#include "framework/formatter/FormatSpec.h"

namespace Extend::Formatter {

class TextFormatter {
public:
    // The type of an argument position a call does not supply.
    struct NoArg {};

    static constexpr int MaxArguments = 6;

    // Writes the formatted text into `dst` from `destIdx` and returns the position just after
    // it (from position 0: the text's length). Never writes outside `dst`.
    template <class... Args>
    static int Write(std::span<char> dst, int destIdx, std::string_view format,
                     const Args&... args) {
        static_assert(sizeof...(Args) <= MaxArguments, "at most six arguments");
        const Slot slots[MaxArguments] = {MakeSlot(args)...};
        return WriteSlots(dst, destIdx, format, slots);
    }

private:
    // One argument, seen through the converter for its type.
    struct Slot {
        enum class Kind : uint8_t { Missing, Unsupported, Number, Text };
        const void* value = nullptr;
        // Writes the value; null for Missing and Unsupported.
        void (*write)(char*& dst, char* end, const void* value, const FormatSpec& spec) = nullptr;
        Kind kind = Kind::Missing;
    };

    template <class V>
    static Slot NumberSlot(const V& value) {
        return Slot{&value,
                    [](char*& d, char* e, const void* v, const FormatSpec& s) {
                        static_cast<const IConverter<V>&>(Converter::instance)
                            .Convert(d, e, *static_cast<const V*>(v), s);
                    },
                    Slot::Kind::Number};
    }

    template <class T>
    static Slot MakeSlot(const T& value) {
        if constexpr (std::is_same_v<T, NoArg>) {
            return Slot{};
        } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, uint8_t> ||
                             std::is_same_v<T, uint32_t> || std::is_same_v<T, float>) {
            return NumberSlot<T>(value);
        } else if constexpr (std::is_same_v<T, std::string> ||
                             std::is_same_v<T, std::string_view>) {
            return Slot{&value,
                        [](char*& d, char* e, const void* v, const FormatSpec& s) {
                            static_cast<const IConverter<std::string_view>&>(Converter::instance)
                                .Convert(d, e, std::string_view(*static_cast<const T*>(v)), s);
                        },
                        Slot::Kind::Text};
        } else if constexpr (std::is_convertible_v<const T&, const char*>) {
            // String literals and C strings; `value` is a pointer or an array, kept by address.
            return Slot{&value,
                        [](char*& d, char* e, const void* v, const FormatSpec& s) {
                            const char* text = *static_cast<const T*>(v);
                            static_cast<const IConverter<std::string_view>&>(Converter::instance)
                                .Convert(d, e, text ? std::string_view(text) : std::string_view(),
                                         s);
                        },
                        Slot::Kind::Text};
        } else {
            return Slot{&value, nullptr, Slot::Kind::Unsupported};
        }
    }

    static int WriteSlots(std::span<char> dst, int destIdx, std::string_view format,
                          const Slot (&slots)[MaxArguments]);
};

}  // namespace Extend::Formatter
