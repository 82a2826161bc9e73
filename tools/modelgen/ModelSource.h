#pragma once
// Declarative model sources: a JSON file lists primitive parts with transforms and colours, and
// modelgen turns it into one vertex-coloured mesh.
//
// Source form:
//   { "scale": <optional number for the whole model>, "parts": [ <part>, ... ],
//     "simplify": optional "box" }
// "simplify" "box": the finished model becomes one 24-vertex box over its bounds, each face
// coloured as the parts look from that side (Simplify.h), for models drawn by the thousand.
// A part: "shape" one of box, cylinder, cone, sphere, hemisphere, capsule, torus, prism, group;
//   "position" [x,y,z], "rotation" [x,y,z] degrees (Z, then X, then Y), "scale" [x,y,z] or a
//   number, "color" "#rrggbb" (sRGB; stored linear) or [r,g,b] (linear), inherited by a group's
//   parts; "mirror" "x" (also "y", "z"): adds a copy mirrored across that plane of the parent;
//   shape sizes: box/prism "size" [x,y,z]; cylinder "radius" (or "radiusBottom"/"radiusTop"),
//   "height"; cone "radius", "height"; sphere/hemisphere "radius"; capsule "radius", "height"
//   (straight part); torus "radius", "tube", optional "arc" degrees; "segments" for round shapes;
//   group "parts" [...].
// Faults are reported as text naming the part ("parts[3].parts[1]: unknown shape \"cube\"").

#include <optional>
#include <string>
#include <string_view>

#include "modelgen/Geometry.h"

namespace ModelGen {

struct BuildResult {
    std::optional<Mesh> mesh;
    std::string error;  // set when mesh is empty
};

BuildResult BuildModel(std::string_view sourceText);

// sRGB 0..255 hex to linear.
Color ColorFromHex(std::string_view hex, bool& ok);

}  // namespace ModelGen
