/*
 * Turns the JSON text of a model into one coloured mesh. BuildModel parses the text and checks the
 * root, then a Builder walks the part tree depth first, handing the accumulated transform and the
 * inherited colour down by value and appending each shape to one shared mesh. A fault in a part is
 * thrown as a BuildError and comes back to the caller as text in place of a mesh. The optional box
 * simplification comes last, because it needs the bounds and faces of the finished model.
 */
#include "modelgen/ModelSource.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "modelgen/Shapes.h"
#include "modelgen/Simplify.h"

namespace ModelGen {
namespace {

using nlohmann::json;

// Carries a finished message out of any depth of the recursion, so the readers below can return
// plain values.
struct BuildError {
    std::string text;
};

// Takes a channel in 0..1, not 0..255. The curve is linear near black and a power above it:
// 128/255 = 0.502 gives about 0.216.
float SrgbToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

class Builder {
public:
    explicit Builder(Mesh& out) : _out(out) {}

    // Part calls back here for a group, so `where` grows with the nesting and an error message
    // gives the full path to the part.
    void Parts(const json& parts, const std::string& where, const Transform& parent, Color color) {
        if (!parts.is_array()) throw BuildError{where + ": \"parts\" must be an array"};
        for (size_t i = 0; i < parts.size(); ++i) {
            Part(parts[i], where + "[" + std::to_string(i) + "]", parent, color);
        }
    }

private:
    void Part(const json& part, const std::string& where, const Transform& parent, Color color) {
        if (!part.is_object()) throw BuildError{where + ": a part must be an object"};
        // `color` is this call's own copy, so the change reaches the part and its children but not
        // its siblings.
        if (part.contains("color")) color = ReadColor(part["color"], where);
        // The rightmost factor acts first: scale, then rotation, then position. With scale 2 and
        // position [1, 0, 0], a point at x = 1 goes to 2 and then to 3.
        const Transform local =
            Transform::Translate(Vec3Of(part, "position", where, {0, 0, 0})) *
            Transform::EulerDegrees(Vec3Of(part, "rotation", where, {0, 0, 0})) *
            Transform::Scale(ScaleOf(part, where));
        std::vector<Transform> placements{parent * local};
        if (part.contains("mirror")) {
            const json& axis = part["mirror"];
            if (!axis.is_string() || (axis != "x" && axis != "y" && axis != "z")) {
                throw BuildError{where + ": \"mirror\" must be \"x\", \"y\" or \"z\""};
            }
            const Vec3 flip{axis == "x" ? -1.0f : 1.0f, axis == "y" ? -1.0f : 1.0f,
                            axis == "z" ? -1.0f : 1.0f};
            // The flip stands between parent and local, so it acts on the part already in place: a
            // part at x = 2 with mirror "x" gets its copy at x = -2. Flipping before `local` would
            // mirror the shape within itself and leave it where it was.
            placements.push_back(parent * Transform::Scale(flip) * local);
        }
        const std::string shape = StringOf(part, "shape", where);
        // A mirrored group walks its children once per placement, so a mirrored part inside a
        // mirrored group appears four times.
        for (const Transform& placement : placements) {
            if (shape == "group") {
                if (!part.contains("parts")) throw BuildError{where + ": a group needs \"parts\""};
                Parts(part["parts"], where + ".parts", placement, color);
            } else {
                _out.Append(Shape(shape, part, where), placement, color);
            }
        }
    }

    Mesh Shape(const std::string& shape, const json& p, const std::string& where) {
        // Read before the shape is known, so a bad value is an error even on a box, which does not
        // use it. The cast drops a fraction: 3.9 counts as 3.
        const int seg = static_cast<int>(Number(p, "segments", where, 28));
        if (seg < 3 || seg > 256) throw BuildError{where + ": \"segments\" must be 3..256"};
        if (shape == "box") return Shapes::Box(Vec3Of(p, "size", where, {1, 1, 1}));
        if (shape == "prism") return Shapes::Prism(Vec3Of(p, "size", where, {1, 1, 1}));
        if (shape == "cylinder") {
            // "radius" is only the default for both ends; "radiusBottom" or "radiusTop" overrides
            // its own end.
            const float r = Number(p, "radius", where, 0.5f);
            return Shapes::Cylinder(Number(p, "radiusBottom", where, r),
                                    Number(p, "radiusTop", where, r), Number(p, "height", where, 1),
                                    seg);
        }
        if (shape == "cone") {
            return Shapes::Cylinder(Number(p, "radius", where, 0.5f), 0,
                                    Number(p, "height", where, 1), seg);
        }
        // The ring count is half the segments, rounded up to even and at least 4: 28 segments give
        // 14 rings, 10 give 6 and 3 give 4.
        if (shape == "sphere" || shape == "hemisphere") {
            // An even ring count keeps the equator a ring, where a hemisphere is cut.
            const int rings = std::max(4, (seg / 2 + 1) / 2 * 2);
            return Shapes::Sphere(Number(p, "radius", where, 0.5f), seg, rings,
                                  shape == "hemisphere");
        }
        if (shape == "capsule") {
            return Shapes::Capsule(Number(p, "radius", where, 0.25f),
                                   Number(p, "height", where, 0.5f), seg);
        }
        if (shape == "torus") {
            return Shapes::Torus(Number(p, "radius", where, 0.5f), Number(p, "tube", where, 0.1f),
                                 seg, std::max(8, seg / 2), Number(p, "arc", where, 360));
        }
        throw BuildError{where + ": unknown shape \"" + shape + "\""};
    }

    // The fallback covers only a missing key; a value of the wrong type is an error, so a typing
    // slip does not silently become the default.
    static float Number(const json& p, const char* name, const std::string& where, float fallback) {
        if (!p.contains(name)) return fallback;
        if (!p[name].is_number()) throw BuildError{where + ": \"" + name + "\" must be a number"};
        const float v = p[name].get<float>();
        if (!std::isfinite(v)) throw BuildError{where + ": \"" + name + "\" must be finite"};
        return v;
    }

    static std::string StringOf(const json& p, const char* name, const std::string& where) {
        if (!p.contains(name) || !p[name].is_string()) {
            throw BuildError{where + ": \"" + name + "\" must be a text"};
        }
        return p[name].get<std::string>();
    }

    static Vec3 Vec3Of(const json& p, const char* name, const std::string& where, Vec3 fallback) {
        if (!p.contains(name)) return fallback;
        const json& v = p[name];
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
            !v[2].is_number()) {
            throw BuildError{where + ": \"" + name + "\" must be [x, y, z]"};
        }
        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    }

    // A single number scales all axes alike. Anything else goes to Vec3Of, which also supplies the
    // default and the error.
    static Vec3 ScaleOf(const json& p, const std::string& where) {
        if (p.contains("scale") && p["scale"].is_number()) {
            const float s = p["scale"].get<float>();
            return {s, s, s};
        }
        return Vec3Of(p, "scale", where, {1, 1, 1});
    }

    // Only the text form is converted from sRGB; array values are taken as linear already.
    // "#808080" is thus about 0.216 per channel, while [0.5, 0.5, 0.5] stays 0.5.
    static Color ReadColor(const json& c, const std::string& where) {
        if (c.is_string()) {
            bool ok = false;
            Color color = ColorFromHex(c.get<std::string>(), ok);
            if (!ok) throw BuildError{where + ": \"color\" must be \"#rrggbb\""};
            return color;
        }
        if (c.is_array() && c.size() == 3 && c[0].is_number() && c[1].is_number() &&
            c[2].is_number()) {
            return {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), 1};
        }
        throw BuildError{where + ": \"color\" must be \"#rrggbb\" or [r, g, b]"};
    }

    // Not owned; the mesh must outlive the Builder. After a throw it may hold some of the parts,
    // and BuildModel then drops it.
    Mesh& _out;
};

}  // namespace

// `ok` turns true only after all six digits are read. On failure the returned colour is just the
// default white, so callers must test `ok`.
Color ColorFromHex(std::string_view hex, bool& ok) {
    ok = false;
    if (hex.size() != 7 || hex[0] != '#') return {};
    float channel[3];
    for (int i = 0; i < 3; ++i) {
        int value = 0;
        for (int k = 0; k < 2; ++k) {
            const char c = hex[1 + i * 2 + k];
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return {};
            value = value * 16 + digit;
        }
        channel[i] = SrgbToLinear(value / 255.0f);
    }
    ok = true;
    return {channel[0], channel[1], channel[2], 1};
}

BuildResult BuildModel(std::string_view sourceText) {
    // With exceptions off, a syntax error yields a discarded value, tested on the next line.
    const json root = json::parse(sourceText, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) return {std::nullopt, "not valid JSON"};
    if (!root.is_object() || !root.contains("parts")) {
        return {std::nullopt, "a model source is an object with \"parts\""};
    }
    Mesh mesh;
    float scale = 1;
    if (root.contains("scale")) {
        if (!root["scale"].is_number() || !(root["scale"].get<float>() > 0)) {
            return {std::nullopt, "\"scale\" must be a positive number"};
        }
        scale = root["scale"].get<float>();
    }
    try {
        // The model scale is the parent of the top-level parts, so it scales their positions as
        // well as their sizes. The light grey is for parts with no colour of their own or from a
        // group.
        Builder(mesh).Parts(root["parts"], "parts", Transform::Scale({scale, scale, scale}),
                            Color{0.8f, 0.8f, 0.8f, 1});
    } catch (const BuildError& error) {
        return {std::nullopt, error.text};
    }
    // An empty "parts" array passes the Builder without error, so it is caught here, before
    // simplification needs real bounds.
    if (mesh.indices.empty()) return {std::nullopt, "the model has no triangles"};
    if (root.contains("simplify")) {
        if (root["simplify"] != "box") return {std::nullopt, "\"simplify\" must be \"box\""};
        mesh = SimplifyToBox(mesh);
    }
    return {std::move(mesh), {}};
}

}  // namespace ModelGen
