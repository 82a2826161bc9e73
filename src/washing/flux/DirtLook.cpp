/*
 * Measures how much of a model's surface would be confused with a candidate colour, and picks the
 * candidate that stands out. Both pickers turn candidates into sRGB tones and pass them to
 * AlikeShare, which weighs triangles by area and asks LookAlike about each. Colours come in linear
 * and are compared only after ToSrgb.
 */
#include "washing/flux/DirtLook.h"

#include <algorithm>
#include <cmath>

namespace GameLogic::Flux {
namespace {

Engine::Vec3 ToSrgb(Engine::Color c) {
    // Clamping first keeps pow away from negative bases, which would give NaN; linear 0.30 becomes
    // about 0.58.
    auto f = [](float v) { return std::pow(std::clamp(v, 0.0f, 1.0f), 1.0f / 2.2f); };
    return {f(c.r), f(c.g), f(c.b)};
}

// sRGB (0..1) to CIELAB under D65.
Engine::Vec3 ToLab(Engine::Vec3 srgb) {
    auto lin = [](float v) {
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    const float r = lin(srgb.x), g = lin(srgb.y), b = lin(srgb.z);
    // Dividing by the white point brings white to about 1 on every axis, so it lands at lightness
    // 100 with a and b near 0.
    const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
    const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    const float fx = f(x), fy = f(y), fz = f(z);
    return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

}  // namespace

bool LookAlike(Engine::Vec3 a, Engine::Vec3 b) {
    if ((a - b).SqrLength() < kAlikeDistance * kAlikeDistance) return true;
    return (ToLab(a) - ToLab(b)).SqrLength() < kAlikeDeltaE * kAlikeDeltaE;
}

std::vector<Engine::Vec3> DirtTones(const Engine::MeshData& dirt, Engine::Color tint) {
    std::vector<Engine::Vec3> tones;
    auto add = [&](Engine::Color c) {
        const Engine::Vec3 t = ToSrgb(c * tint);
        // Near-equal shades, within 0.001, are dropped because AlikeShare may test every tone for
        // each triangle.
        for (const Engine::Vec3& k : tones)
            if ((t - k).SqrLength() < 1e-6f) return;
        tones.push_back(t);
    };
    if (dirt.colors.empty()) add(Engine::Color::White());
    for (const Engine::Color& c : dirt.colors) add(c);
    return tones;
}

double AlikeShare(std::span<const Engine::MeshData* const> meshes,
                  std::span<const Engine::Vec3> tones) {
    double alike = 0, total = 0;
    for (const Engine::MeshData* mesh : meshes) {
        if (!mesh) continue;
        // A colour count that doesn't match the positions also falls back to white, which keeps
        // colors[a] in range.
        const bool coloured = mesh->colors.size() == mesh->positions.size();
        for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
            const uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], c = mesh->indices[i + 2];
            // A skipped triangle adds to neither sum.
            if (a >= mesh->positions.size() || b >= mesh->positions.size() ||
                c >= mesh->positions.size())
                continue;
            const Engine::Vec3 e1 = mesh->positions[b] - mesh->positions[a];
            const Engine::Vec3 e2 = mesh->positions[c] - mesh->positions[a];
            const double area = 0.5 * Engine::Cross(e1, e2).Length();
            const Engine::Vec3 colour = ToSrgb(coloured ? mesh->colors[a] : Engine::Color::White());
            total += area;
            for (const Engine::Vec3& t : tones)
                if (LookAlike(colour, t)) {
                    alike += area;
                    // One matching tone is enough; counting the area again could push the share
                    // above 1.
                    break;
                }
        }
    }
    return total > 0 ? alike / total : 0;
}

PaletteChoice PickDirtPalette(std::span<const Engine::MeshData* const> meshes,
                              const Engine::MeshData& dirt) {
    // 2.0 exceeds any share, so the first palette always replaces it; on a tie the earlier one
    // stays.
    PaletteChoice best{0, 2.0};
    for (size_t i = 0; i < std::size(kDirtPalettes); ++i) {
        const double share = AlikeShare(meshes, DirtTones(dirt, kDirtPalettes[i].tint));
        if (share < best.alike) best = {i, share};
    }
    return best;
}

PaletteChoice PickPulseColour(std::span<const Engine::MeshData* const> meshes,
                              std::span<const Engine::Color> colours) {
    PaletteChoice best{0, 2.0};
    for (size_t i = 0; i < colours.size(); ++i) {
        const Engine::Vec3 tone[] = {ToSrgb(colours[i])};
        const double share = AlikeShare(meshes, tone);
        // Shares of 0.30, 0.08 and 0.02 return index 1: order beats the lower share once under the
        // limit.
        if (share <= kPulseAlikeLimit) return {i, share};
        if (share < best.alike) best = {i, share};
    }
    return best;
}

}  // namespace GameLogic::Flux
