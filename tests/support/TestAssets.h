#pragma once
// Where a test finds the repository's assets, and table texts served from memory.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace TestSupport {

// The repository's assets folder: WASH_ASSETS_DIR, which the test programs' main sets unless the
// caller already did ("assets" below the working folder only outside a test program).
inline std::filesystem::path AssetsDir() {
    const char* dir = std::getenv("WASH_ASSETS_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::path("assets");
}

// This build's generated Resources folder (WASH_BUILD_DIR/generated/Resources, set by the test
// programs' main): models, icons and the per-language text tables.
inline std::filesystem::path GeneratedResourcesDir() {
    const char* dir = std::getenv("WASH_BUILD_DIR");
    return (dir ? std::filesystem::path(dir) : std::filesystem::path("build")) / "generated" /
           "Resources";
}

// A text source over fixed texts keyed by resource path; any other path is missing.
inline std::function<std::optional<std::string>(std::string_view path)> TextsFromMemory(
    std::map<std::string, std::string> texts) {
    return [texts = std::move(texts)](std::string_view path) -> std::optional<std::string> {
        auto it = texts.find(std::string(path));
        if (it == texts.end()) return std::nullopt;
        return it->second;
    };
}

}  // namespace TestSupport
