#pragma once
// Surface point lists: the text that says where on a level model each dirt piece sits, one entry
// "x,y,z;" per point, no whitespace. Shared by the game's point loader and the authoring tool,
// so it depends on nothing but the log.
//
// Reading: split at every ";", drop the last piece only if it is empty, split each piece at ","
// and parse the first three numbers (more are ignored). Any other empty piece, a piece with fewer
// than three numbers or a number that does not parse fails the whole read (logged, tag "Flux").
// Numbers use "." whatever the locale; non-finite values are rejected, since a piece at NaN would
// never be hit nor fall.
//
// Writing: each coordinate in the general format of a 32-bit float (at most 7 significant digits,
// no trailing zeros, fixed notation for decimal exponents -4..6, otherwise "1E-05" /
// "1.234568E+07"), "." as separator, nothing after the last ";".

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace GameLogic::Flux {

struct SurfacePoint {
    float x = 0, y = 0, z = 0;
    bool operator==(const SurfacePoint&) const = default;
};

namespace PointList {

// Parses `text` into `out` (cleared first). False on a malformed list; `out` then holds the
// points read before the fault.
bool Read(std::string_view text, std::vector<SurfacePoint>& out);

// The list text for `points`, in order.
std::string Write(std::span<const SurfacePoint> points);

// The list `times` times over, for playing and measuring a level at scale without new content:
// the points as they are, then times - 1 copies with every coordinate moved by up to `jitter`
// either way, so copies do not sit exactly on their originals. The jitter is a hash of the point's
// index and the copy, the same on every run. times <= 1 leaves the list alone.
void Repeat(std::vector<SurfacePoint>& points, int times, float jitter);

// One coordinate in the list's number format.
std::string FormatFloat(float value);
// One coordinate; false when `text` is not a complete finite number.
bool ParseFloat(std::string_view text, float& value);

}  // namespace PointList
}  // namespace GameLogic::Flux
