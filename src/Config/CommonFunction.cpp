/*
 * Splits delimited text into pieces and numbers, trims clone suffixes from names, and forwards two
 * questions to callbacks held in one function-local static. The number parser builds on the
 * splitter, so both agree on where a piece begins and ends. A question asked before its callback
 * is set gets false or the caller's default.
 */
#include "Config/CommonFunction.h"

#include <charconv>
#include <limits>

#include "engine/log/Log.h"

namespace Assets::Config::CommonFunction {
namespace {

// The installed answers of other layers (see the header). Set once at start-up on the main
// thread, read on the main thread.
struct Hooks {
    TouchedGUIObjectsHook touchedGUIObjects;
    RozezaValueHook rozezaValue;
};

Hooks& TheHooks() {
    static Hooks hooks;
    return hooks;
}

}  // namespace

std::vector<std::string> ToStringList(std::string_view str, char factor) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        const size_t end = str.find(factor, start);
        if (end == std::string_view::npos) {
            // For "3,5," the last search starts at 4, the size of the text, so nothing is added;
            // for "3,5" it starts at 2 and adds "5".
            if (start < str.size()) pieces.emplace_back(str.substr(start));
            break;
        }
        pieces.emplace_back(str.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

std::vector<uint32_t> ToUintList(std::string_view str, char factor) {
    std::vector<uint32_t> values;
    for (const std::string& piece : ToStringList(str, factor)) {
        if (piece.empty()) continue;
        uint32_t value = 0;
        const char* end = piece.data() + piece.size();
        auto [ptr, ec] = std::from_chars(piece.data(), end, value);
        // Both tests are needed: "4294967296" sets an error code, while "12a" parses as 12 and is
        // caught only because ptr stops short of end.
        if (ec != std::errc() || ptr != end) {
            Engine::Log::Error("ToUintList: \"" + piece + "\" is not an unsigned number in \"" +
                                   std::string(str) + "\"; skipped",
                               "Config");
            continue;
        }
        values.push_back(value);
    }
    return values;
}

std::string RemoveCloneStr(std::string_view str) {
    constexpr std::string_view kClone = "(Clone)";
    // One suffix goes per call: "Gun(Clone)(Clone)" gives "Gun(Clone)".
    const size_t at = str.rfind(kClone);
    return std::string(at == std::string_view::npos ? str : str.substr(0, at));
}

bool IsTouchedGUIObjects() {
    const auto& hook = TheHooks().touchedGUIObjects;
    return hook ? hook() : false;
}

int GetRozezaValue(std::string_view key, int defaultValue) {
    if (key.empty()) return defaultValue;
    const auto& hook = TheHooks().rozezaValue;
    // A missing hook and a reported 0 take the same path, so an online 0 cannot override a nonzero
    // default.
    const int value = hook ? hook(key) : 0;
    return value == 0 ? defaultValue : value;
}

void SetTouchedGUIObjectsHook(TouchedGUIObjectsHook hook) {
    TheHooks().touchedGUIObjects = std::move(hook);
}

void SetRozezaValueHook(RozezaValueHook hook) {
    TheHooks().rozezaValue = std::move(hook);
}

}  // namespace Assets::Config::CommonFunction
