#include "sdk/SdkFormat.h"

namespace {
// "{0}" and "{1}" replaced by the arguments; the game's formats hold nothing else.
std::string Substitute(std::string_view format, std::string_view a0, std::string_view a1) {
    std::string out;
    out.reserve(format.size() + a0.size() + a1.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' &&
            (format[i + 1] == '0' || format[i + 1] == '1')) {
            out += format[i + 1] == '0' ? a0 : a1;
            i += 2;
        } else {
            out += format[i];
        }
    }
    return out;
}
}  // namespace

std::string SdkFormat(std::string_view format, std::string_view a0) {
    return Substitute(format, a0, {});
}

std::string SdkFormat(std::string_view format, std::string_view a0, std::string_view a1) {
    return Substitute(format, a0, a1);
}
