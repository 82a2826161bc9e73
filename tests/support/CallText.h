#pragma once
// A call recorded by a desktop stand-in (method name and JSON argument array) as one line of
// text, "method(arg,arg)", so tests compare whole call sequences as strings. Text arguments are
// written bare, everything else as JSON.

#include <cstddef>
#include <string>

namespace TestSupport {

template <class RecordedCall>
std::string CallText(const RecordedCall& call) {
    std::string text = call.method + "(";
    for (std::size_t i = 0; i < call.args.size(); ++i) {
        if (i) text += ",";
        const auto& a = call.args[i];
        text += a.is_string() ? a.template get<std::string>() : a.dump();
    }
    return text + ")";
}

}  // namespace TestSupport
