/*
 * Forwards both overloads to StringFormatter::Format, so code that builds event names need not
 * include the formatter itself.
 */
#include "sdk/SdkFormat.h"

#include "framework/formatter/StringFormatter.h"

std::string SdkFormat(std::string_view format, std::string_view a0) {
    return StringFormatter::Format(format, a0);
}

std::string SdkFormat(std::string_view format, std::string_view a0, std::string_view a1) {
    return StringFormatter::Format(format, a0, a1);
}
