// uiart: draws the UI's sprites from a declarative JSON description into PNG files.
//
//   uiart --source assets/ui/art.json --out <build>/generated/Resources [--stamp FILE]
//
// The source lists sprites; each has a name (its resource path below the output root, e.g.
// "Image/UI/Button_Green"), a size in pixels, an optional 9-slice border [left, bottom, right,
// top] (written as the sprite's sidecar JSON next to the PNG) and layers painted in order:
//   {"shape": "circle",  "c": [x, y], "r": R}
//   {"shape": "ring",    "c": [x, y], "r": R, "w": W}
//   {"shape": "box",     "c": [x, y], "size": [w, h], "r": R, "angle": deg}
//   {"shape": "segment", "a": [x, y], "b": [x, y], "w": W}
//   {"shape": "polygon", "points": [[x, y], ...]}
//   {"shape": "star",    "c": [x, y], "r1": outer, "r2": inner, "n": points, "angle": deg}
// with "color": "#RRGGBB[AA]" or a vertical gradient "top"/"bottom" over the layer's own
// vertical extent ("from"/"to" rows; defaults to the whole sprite), "soft": edge width in pixels
// (1 crisp, more for shadows), "offset": [dx, dy], and "op": "add" (paint over) or "cut" (erase).
// Coordinates are pixels, y down. Errors name the sprite and the problem; the tool exits 1.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <stb_image_write.h>
#include <nlohmann/json.hpp>

#include "Shapes.h"

namespace fs = std::filesystem;
using nlohmann::json;
using namespace UiArt;

namespace {

struct RGBA {
    float r = 0, g = 0, b = 0, a = 0;
};

bool ParseColor(const json& v, RGBA& out) {
    if (!v.is_string()) return false;
    std::string s = v.get<std::string>();
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    unsigned vals[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i)
        vals[i] = static_cast<unsigned>(std::stoul(s.substr(1 + 2 * i, 2), nullptr, 16));
    out = {vals[0] / 255.0f, vals[1] / 255.0f, vals[2] / 255.0f, vals[3] / 255.0f};
    return true;
}

P ReadP(const json& v) {
    if (!v.is_array() || v.size() != 2) throw std::runtime_error("a point should be [x, y]");
    return {v[0].get<float>(), v[1].get<float>()};
}

struct Layer {
    std::string shape;
    json def;
    RGBA top, bottom;
    float from = 0, to = 0;
    float soft = 1;
    P offset;
    bool cut = false;
    std::vector<P> points;  // polygon and star
};

float Distance(const Layer& l, P p) {
    const json& d = l.def;
    p = p - l.offset;
    if (l.shape == "circle") return Circle(p, ReadP(d.at("c")), d.at("r").get<float>());
    if (l.shape == "ring")
        return Ring(p, ReadP(d.at("c")), d.at("r").get<float>(), d.at("w").get<float>());
    if (l.shape == "box") {
        P size = ReadP(d.at("size"));
        return Box(p, ReadP(d.at("c")), size * 0.5f, d.value("r", 0.0f), d.value("angle", 0.0f));
    }
    if (l.shape == "segment")
        return Segment(p, ReadP(d.at("a")), ReadP(d.at("b")), d.at("w").get<float>());
    if (l.shape == "polygon" || l.shape == "star") return Polygon(p, l.points);
    throw std::runtime_error("unknown shape \"" + l.shape + "\"");
}

Layer ReadLayer(const json& d, int height) {
    Layer l;
    l.def = d;
    l.shape = d.value("shape", "");
    l.soft = std::max(0.25f, d.value("soft", 1.0f));
    if (d.contains("offset")) l.offset = ReadP(d["offset"]);
    std::string op = d.value("op", "add");
    if (op != "add" && op != "cut") throw std::runtime_error("op should be add or cut");
    l.cut = op == "cut";
    if (d.contains("color")) {
        if (!ParseColor(d["color"], l.top)) throw std::runtime_error("bad colour");
        l.bottom = l.top;
    } else if (d.contains("top") && d.contains("bottom")) {
        if (!ParseColor(d["top"], l.top) || !ParseColor(d["bottom"], l.bottom))
            throw std::runtime_error("bad gradient colour");
    } else if (!l.cut) {
        throw std::runtime_error("a layer needs \"color\" or \"top\" and \"bottom\"");
    }
    l.from = d.value("from", 0.0f);
    l.to = d.value("to", static_cast<float>(height));
    if (l.shape == "polygon")
        for (const json& pt : d.at("points")) l.points.push_back(ReadP(pt));
    if (l.shape == "star") {
        P c = ReadP(d.at("c"));
        float r1 = d.at("r1").get<float>(), r2 = d.at("r2").get<float>();
        int n = d.value("n", 5);
        float a0 = (d.value("angle", 0.0f) - 90) * 3.14159265f / 180;
        for (int i = 0; i < 2 * n; ++i) {
            float a = a0 + i * 3.14159265f / n;
            float r = i % 2 == 0 ? r1 : r2;
            l.points.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
        }
    }
    if (l.shape.empty()) throw std::runtime_error("a layer needs a \"shape\"");
    return l;
}

// Paints one sprite; pixels are straight (not premultiplied) RGBA.
std::vector<RGBA> Paint(int w, int h, const std::vector<Layer>& layers) {
    std::vector<RGBA> px(static_cast<size_t>(w) * h);
    for (const Layer& l : layers) {
        for (int y = 0; y < h; ++y) {
            float t =
                l.to > l.from ? std::clamp((y + 0.5f - l.from) / (l.to - l.from), 0.0f, 1.0f) : 0;
            RGBA c{l.top.r + (l.bottom.r - l.top.r) * t, l.top.g + (l.bottom.g - l.top.g) * t,
                   l.top.b + (l.bottom.b - l.top.b) * t, l.top.a + (l.bottom.a - l.top.a) * t};
            for (int x = 0; x < w; ++x) {
                float d = Distance(l, {x + 0.5f, y + 0.5f});
                float cov = std::clamp(0.5f - d / l.soft, 0.0f, 1.0f);
                if (cov <= 0) continue;
                RGBA& dst = px[static_cast<size_t>(y) * w + x];
                if (l.cut) {
                    dst.a *= 1 - cov;
                    continue;
                }
                float sa = c.a * cov;
                float oa = sa + dst.a * (1 - sa);
                if (oa <= 0) continue;
                dst.r = (c.r * sa + dst.r * dst.a * (1 - sa)) / oa;
                dst.g = (c.g * sa + dst.g * dst.a * (1 - sa)) / oa;
                dst.b = (c.b * sa + dst.b * dst.a * (1 - sa)) / oa;
                dst.a = oa;
            }
        }
    }
    return px;
}

bool WriteSprite(const json& s, const fs::path& outRoot) {
    std::string name = s.value("name", "");
    try {
        if (name.empty() || name.find("..") != std::string::npos || name.front() == '/')
            throw std::runtime_error("a sprite needs a relative \"name\"");
        P size = ReadP(s.at("size"));
        int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
        if (w <= 0 || h <= 0 || w > 4096 || h > 4096) throw std::runtime_error("bad size");
        std::vector<Layer> layers;
        for (const json& l : s.at("layers")) layers.push_back(ReadLayer(l, h));
        std::vector<RGBA> px = Paint(w, h, layers);
        std::vector<unsigned char> bytes(px.size() * 4);
        for (size_t i = 0; i < px.size(); ++i) {
            auto q = [](float v) {
                return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            };
            bytes[i * 4] = q(px[i].r);
            bytes[i * 4 + 1] = q(px[i].g);
            bytes[i * 4 + 2] = q(px[i].b);
            bytes[i * 4 + 3] = q(px[i].a);
        }
        fs::path png = outRoot / (name + ".png");
        fs::create_directories(png.parent_path());
        if (!stbi_write_png(png.string().c_str(), w, h, 4, bytes.data(), w * 4))
            throw std::runtime_error("cannot write " + png.string());
        fs::path sidecar = outRoot / (name + ".json");
        if (s.contains("border")) {
            std::ofstream(sidecar) << json{{"border", s["border"]}}.dump() << "\n";
        } else {
            fs::remove(sidecar);
        }
        return true;
    } catch (const std::exception& e) {
        std::cerr << "uiart: sprite \"" << name << "\": " << e.what() << "\n";
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string source, out, stamp;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--source")
            source = argv[i + 1];
        else if (a == "--out")
            out = argv[i + 1];
        else if (a == "--stamp")
            stamp = argv[i + 1];
        else {
            std::cerr << "uiart: unknown argument " << a << "\n";
            return 2;
        }
    }
    if (source.empty() || out.empty()) {
        std::cerr << "usage: uiart --source art.json --out OUTDIR [--stamp FILE]\n";
        return 2;
    }
    std::ifstream in(source);
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.contains("sprites") || !doc["sprites"].is_array()) {
        std::cerr << "uiart: " << source << " is not a JSON object with a \"sprites\" list\n";
        return 1;
    }
    int failed = 0, written = 0;
    for (const json& s : doc["sprites"]) (WriteSprite(s, out) ? written : failed)++;
    std::cout << "uiart: " << written << " sprites written to " << out << "\n";
    if (failed) return 1;
    if (!stamp.empty()) std::ofstream(stamp) << written << "\n";
    return 0;
}
