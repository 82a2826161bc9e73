#pragma once
// Signed distances of the art tool's shapes, in sprite pixels (y down). Negative inside.
// Anti-aliasing comes from the distance: a pixel's coverage is clamp(0.5 - d / soft), so edges are
// one pixel wide (soft = 1) and larger `soft` values give blurred shadows.

#include <cmath>
#include <vector>

namespace UiArt {

struct P {
    float x = 0, y = 0;
};
inline P operator-(P a, P b) {
    return {a.x - b.x, a.y - b.y};
}
inline P operator+(P a, P b) {
    return {a.x + b.x, a.y + b.y};
}
inline P operator*(P a, float s) {
    return {a.x * s, a.y * s};
}
inline float Dot(P a, P b) {
    return a.x * b.x + a.y * b.y;
}
inline float Len(P a) {
    return std::sqrt(Dot(a, a));
}

inline float Circle(P p, P c, float r) {
    return Len(p - c) - r;
}

inline float Ring(P p, P c, float r, float w) {
    return std::abs(Len(p - c) - r) - w * 0.5f;
}

// Box centred at c with half size h, corner radius r, turned by `angle` degrees.
inline float Box(P p, P c, P h, float r, float angle) {
    P d = p - c;
    if (angle != 0) {
        float a = -angle * 3.14159265f / 180, cs = std::cos(a), sn = std::sin(a);
        d = {d.x * cs - d.y * sn, d.x * sn + d.y * cs};
    }
    P q{std::abs(d.x) - (h.x - r), std::abs(d.y) - (h.y - r)};
    P m{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return Len(m) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

inline float Segment(P p, P a, P b, float w) {
    P pa = p - a, ba = b - a;
    float t = std::clamp(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-6f), 0.0f, 1.0f);
    return Len(pa - ba * t) - w * 0.5f;
}

// Any simple polygon (winding decides the inside).
inline float Polygon(P p, const std::vector<P>& v) {
    if (v.size() < 3) return 1e9f;
    float d = Dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        P e = v[j] - v[i], w = p - v[i];
        float t = std::clamp(Dot(w, e) / std::max(Dot(e, e), 1e-6f), 0.0f, 1.0f);
        P b = w - e * t;
        d = std::min(d, Dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

}  // namespace UiArt
