#pragma once
// Small readers for template property values, each with a default for a missing or mistyped
// value (a mistyped one is also reported through the context when one is given).
// Vectors are arrays [x, y, z]; colours are [r, g, b] / [r, g, b, a] with 0..1 components or
// a text "#RRGGBB" / "#RRGGBBAA".

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/math/Math.h"

namespace Engine {

class TemplateContext;

namespace TemplateJson {
float Float(const nlohmann::json& obj, std::string_view key, float def,
            const TemplateContext* ctx = nullptr);
int Int(const nlohmann::json& obj, std::string_view key, int def,
        const TemplateContext* ctx = nullptr);
bool Bool(const nlohmann::json& obj, std::string_view key, bool def,
          const TemplateContext* ctx = nullptr);
std::string String(const nlohmann::json& obj, std::string_view key, std::string def,
                   const TemplateContext* ctx = nullptr);
Vec2 ReadVec2(const nlohmann::json& obj, std::string_view key, Vec2 def,
              const TemplateContext* ctx = nullptr);
Vec3 ReadVec3(const nlohmann::json& obj, std::string_view key, Vec3 def,
              const TemplateContext* ctx = nullptr);
Color ReadColor(const nlohmann::json& obj, std::string_view key, Color def,
                const TemplateContext* ctx = nullptr);
// A value on its own (array or colour text); nullopt when it has the wrong shape.
std::optional<Vec3> ToVec3(const nlohmann::json& value);
std::optional<Color> ToColor(const nlohmann::json& value);
}  // namespace TemplateJson

}  // namespace Engine
