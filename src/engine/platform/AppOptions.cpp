/*
 * Turns the shared command-line flags into AppOptions fields and hands everything else back in
 * order. ParseAppArgs splits each argument into name and value, and small helpers check the value.
 * Each option is written only after its own value passes, so a bad flag leaves that option as it
 * was.
 */
#include "engine/platform/AppOptions.h"

#include <charconv>
#include <string_view>

#include "engine/log/Log.h"

namespace Engine {
namespace {

// The whole text must be a number: "12" passes, while "12x", "+5" and an empty string fail. In the
// "12x" case `out` has already been set to 12, so callers parse into a local first.
bool ParseInt(std::string_view s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool ParseFloat(std::string_view s, float& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Splits at the first x: "540x960" gives 540 and 960, while "1x2x3" fails because "2x3" is not a
// number.
bool ParseSize(std::string_view s, int& w, int& h) {
    size_t x = s.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    return ParseInt(s.substr(0, x), w) && ParseInt(s.substr(x + 1), h) && w > 0 && h > 0 &&
           w <= 16384 && h <= 16384;
}

}  // namespace

ParsedArgs ParseAppArgs(int argc, const char* const* argv, AppOptions& options) {
    ParsedArgs result;
    // Parsing goes on after a failure: every error is logged, but only the first is kept in
    // result.error.
    auto fail = [&](std::string text) {
        if (result.ok) {
            result.ok = false;
            result.error = text;
        }
        Log::Error(text);
    };
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view name = arg, value;
        bool inlineValue = false;
        if (arg.starts_with("--")) {
            if (size_t eq = arg.find('='); eq != std::string_view::npos) {
                name = arg.substr(0, eq);
                value = arg.substr(eq + 1);
                inlineValue = true;
            }
        }
        const bool known = name == "--frames" || name == "--screenshot" || name == "--window" ||
                           name == "--fixed-dt";
        if (!known) {
            // The argument is kept whole, including any "=value" part.
            result.rest.emplace_back(arg);
            continue;
        }
        if (!inlineValue) {
            if (i + 1 >= argc) {
                fail(std::string(name) + " needs a value");
                continue;
            }
            // Advancing i consumes the value, so it is not seen as an argument of its own.
            value = argv[++i];
        }
        if (name == "--frames") {
            int n = 0;
            if (!ParseInt(value, n) || n < 0)
                fail("--frames: not a frame count: " + std::string(value));
            else
                options.frames = n;
        } else if (name == "--screenshot") {
            if (value.empty())
                fail("--screenshot needs a file name");
            else
                options.screenshot = value;
        } else if (name == "--window") {
            int w = 0, h = 0;
            if (!ParseSize(value, w, h))
                fail("--window: expected WIDTHxHEIGHT, got " + std::string(value));
            else
                options.width = w, options.height = h;
        } else {
            float dt = 0;
            // Written as !(dt > 0) so that NaN, which from_chars accepts, is rejected too.
            if (!ParseFloat(value, dt) || !(dt > 0.0f) || dt > 10.0f)
                fail("--fixed-dt: expected seconds in (0, 10], got " + std::string(value));
            else
                options.fixedDt = dt;
        }
    }
    return result;
}

}  // namespace Engine
