/*
 * Turns JSON property values into engine types. A keyed reader fetches the value, tests its JSON
 * type and converts it, or returns the caller's default; a wrong type is reported, an absent key
 * is not. Three-part vectors and colours are parsed by functions that return nullopt on a wrong
 * shape, so a caller can choose its own fallback and message.
 */
#include "engine/templates/TemplateJson.h"

#include <charconv>

#include "engine/templates/TemplateContext.h"

namespace Engine::TemplateJson {
namespace {

using nlohmann::json;

// Null covers both an absent key and an `obj` that is no object, so both give the default
// silently. The pointer refers into `obj` and lives no longer than it.
const json* Member(const json& obj, std::string_view key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

void Mistyped(const TemplateContext* ctx, std::string_view key, const char* expected) {
    if (ctx)
        ctx->Error("property \"" + std::string(key) + "\" should be " + expected +
                   "; using the default");
}

bool HexByte(std::string_view s, uint8_t& out) {
    unsigned v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    // The end check rejects a half-read pair: "1G" parses as 1 and stops at G. Two hex digits
    // reach at most 255, so the cast below loses nothing.
    if (ec != std::errc() || p != s.data() + s.size()) return false;
    out = static_cast<uint8_t>(v);
    return true;
}

}  // namespace

float Float(const json& obj, std::string_view key, float def, const TemplateContext* ctx) {
    const json* v = Member(obj, key);
    if (!v) return def;
    // Integers pass too: 30 reads as 30.0f.
    if (v->is_number()) return v->get<float>();
    Mistyped(ctx, key, "a number");
    return def;
}

int Int(const json& obj, std::string_view key, int def, const TemplateContext* ctx) {
    const json* v = Member(obj, key);
    if (!v) return def;
    // A number written with a decimal point is refused even when whole: 16 is taken, 16.0 is
    // reported and gives the default.
    if (v->is_number_integer()) return v->get<int>();
    Mistyped(ctx, key, "an integer");
    return def;
}

bool Bool(const json& obj, std::string_view key, bool def, const TemplateContext* ctx) {
    const json* v = Member(obj, key);
    if (!v) return def;
    if (v->is_boolean()) return v->get<bool>();
    Mistyped(ctx, key, "true or false");
    return def;
}

std::string String(const json& obj, std::string_view key, std::string def,
                   const TemplateContext* ctx) {
    const json* v = Member(obj, key);
    if (!v) return def;
    if (v->is_string()) return v->get<std::string>();
    Mistyped(ctx, key, "a text");
    return def;
}

std::optional<Vec3> ToVec3(const json& value) {
    if (!value.is_array() || value.size() != 3) return std::nullopt;
    for (const auto& e : value)
        if (!e.is_number()) return std::nullopt;
    return Vec3{value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

std::optional<Color> ToColor(const json& value) {
    if (value.is_string()) {
        std::string s = value.get<std::string>();
        if (s.size() != 7 && s.size() != 9) return std::nullopt;
        if (s[0] != '#') return std::nullopt;
        uint8_t c[4] = {0, 0, 0, 255};
        // Channel i starts at character 1 + 2i. "#FF8000" runs i = 0 to 2, giving 255, 128, 0 and
        // leaving alpha at 255; nine characters add i = 3 for alpha.
        for (size_t i = 0; i * 2 + 1 < s.size(); ++i)
            if (!HexByte(std::string_view(s).substr(1 + i * 2, 2), c[i])) return std::nullopt;
        return Color::FromRGBA8(c[0], c[1], c[2], c[3]);
    }
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) return std::nullopt;
    for (const auto& e : value)
        if (!e.is_number()) return std::nullopt;
    // Array components are taken as written, with no clamping to 0..1; a missing fourth one means
    // opaque.
    return Color{value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                 value.size() == 4 ? value[3].get<float>() : 1.0f};
}

Vec2 ReadVec2(const json& obj, std::string_view key, Vec2 def, const TemplateContext* ctx) {
    const json* v = Member(obj, key);
    if (!v) return def;
    if (v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number())
        return {(*v)[0].get<float>(), (*v)[1].get<float>()};
    Mistyped(ctx, key, "[x, y]");
    return def;
}

Vec3 ReadVec3(const json& obj, std::string_view key, Vec3 def, const TemplateContext* ctx) {
    const json* v = Member(obj, key);
    if (!v) return def;
    if (auto r = ToVec3(*v)) return *r;
    Mistyped(ctx, key, "[x, y, z]");
    return def;
}

Color ReadColor(const json& obj, std::string_view key, Color def, const TemplateContext* ctx) {
    const json* v = Member(obj, key);
    if (!v) return def;
    if (auto r = ToColor(*v)) return *r;
    Mistyped(ctx, key, "a colour ([r, g, b], [r, g, b, a] or \"#RRGGBB\")");
    return def;
}

}  // namespace Engine::TemplateJson
