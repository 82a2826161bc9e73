/*
 * Converts surface points between text and memory with from_chars and to_chars, which ignore the
 * locale. Read cuts the text at semicolons, then at commas, and stops at the first fault, which
 * Fail logs. Write produces text that Read accepts for finite points, but rounds to 7 digits, so a
 * round trip may change the last bits of a value. Repeat works on points already in memory and
 * depends on nothing but its arguments.
 */
#include "washing/PointList.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/log/Log.h"

namespace GameLogic::Flux::PointList {

namespace {
constexpr std::string_view kTag = "Flux";

// `entry` counts from 0. The quoted piece is cut to 64 characters, so a long text without
// semicolons does not flood the log.
void Fail(size_t entry, std::string_view problem, std::string_view piece) {
    Engine::Log::Error("Surface point list: entry " + std::to_string(entry) + " " +
                           std::string(problem) + " (\"" + std::string(piece.substr(0, 64)) + "\")",
                       kTag);
}
}  // namespace

bool ParseFloat(std::string_view text, float& value) {
    if (text.empty()) return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars takes no leading "+"; the list format has none either.
    auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
    // The end check rejects trailing characters such as in "1.5x", though `value` has already been
    // set to 1.5 by then. The finite check is needed because from_chars accepts "inf" and "nan".
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

bool Read(std::string_view text, std::vector<SurfacePoint>& out) {
    out.clear();
    size_t entry = 0;
    size_t pos = 0;
    // For "1,2,3;" the second pass starts at 6, the text's size, and ends at the empty tail.
    // "1,2,3" without the semicolon is accepted too, while "1,2,3;;" fails at entry 1.
    while (pos <= text.size()) {
        size_t semi = text.find(';', pos);
        bool last = semi == std::string_view::npos;
        std::string_view piece = text.substr(pos, last ? std::string_view::npos : semi - pos);
        if (last && piece.empty()) break;  // the text ends with ";" (or is empty)
        if (piece.empty()) {
            Fail(entry, "is empty", piece);
            return false;
        }
        float v[3];
        size_t start = 0;
        for (int k = 0; k < 3; ++k) {
            if (start > piece.size()) {
                Fail(entry, "has fewer than three numbers", piece);
                return false;
            }
            size_t comma = piece.find(',', start);
            std::string_view number = piece.substr(
                start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
            if (!ParseFloat(number, v[k])) {
                Fail(entry, "has a number that does not parse", piece);
                return false;
            }
            // Without a further comma, start moves one past the end as a marker. "1,2" therefore
            // fails as too short, while "1,2," leaves start at the size and fails on an empty
            // number.
            start = comma == std::string_view::npos ? piece.size() + 1 : comma + 1;
        }
        out.push_back({v[0], v[1], v[2]});
        ++entry;
        if (last) break;
        pos = semi + 1;
    }
    return true;
}

std::string FormatFloat(float value) {
    // %G-style with 7 digits: to_chars is locale-independent and drops trailing zeros itself.
    char buf[32];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
    if (ec != std::errc()) return "0";
    std::string s(buf, ptr);
    size_t e = s.find('e');
    if (e != std::string::npos) {
        s[e] = 'E';
        // to_chars writes at least two exponent digits already ("1e-05"); keep the sign.
    }
    return s;
}

std::string Write(std::span<const SurfacePoint> points) {
    std::string text;
    // An estimate to save reallocations; longer numbers simply make the string grow.
    text.reserve(points.size() * 30);
    for (const SurfacePoint& p : points) {
        text += FormatFloat(p.x);
        text += ',';
        text += FormatFloat(p.y);
        text += ',';
        text += FormatFloat(p.z);
        text += ';';
    }
    return text;
}

namespace {
// A well-mixed 32-bit hash (the finaliser of a common 64-bit mixer), so neighbouring indices get
// unrelated offsets.
uint32_t Mix(uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return static_cast<uint32_t>(x);
}
// -1..1 from the top 24 bits of a hash.
float Signed(uint32_t h) {
    // 24 bits fit a float exactly: 0 gives -1, 8388608 gives 0, and the largest value stays just
    // below 1.
    return static_cast<float>(h >> 8) * (2.0f / 16777216.0f) - 1.0f;
}
}  // namespace

void Repeat(std::vector<SurfacePoint>& points, int times, float jitter) {
    if (times <= 1 || points.empty()) return;
    // The original count is fixed before the list grows. Each copy starts from the original
    // points, so jitter does not add up from copy to copy.
    const size_t n = points.size();
    points.reserve(n * static_cast<size_t>(times));
    for (int copy = 1; copy < times; ++copy) {
        for (size_t i = 0; i < n; ++i) {
            // The copy number sits above bit 40 and each point takes three keys below it: point 0
            // uses 0 to 2, point 1 uses 3 to 5. Each coordinate thus gets its own offset.
            const uint64_t key = (static_cast<uint64_t>(copy) << 40) ^ (i * 3);
            SurfacePoint p = points[i];
            p.x += jitter * Signed(Mix(key));
            p.y += jitter * Signed(Mix(key + 1));
            p.z += jitter * Signed(Mix(key + 2));
            points.push_back(p);
        }
    }
}

}  // namespace GameLogic::Flux::PointList
