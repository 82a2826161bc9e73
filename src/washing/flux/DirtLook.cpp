/*
 * Measures how much of a model's surface a candidate dirt or pulse colour would blend into, and
 * picks a candidate that stands out. Both pickers turn their candidates into sRGB tones, hand them
 * to AlikeShare and compare the area shares it returns. Nothing is kept between calls.
 */
#include "washing/flux/DirtLook.h"

#include <algorithm>
#include <cmath>

namespace GameLogic::Flux {
namespace {

// Clamping comes first because pow gives NaN for a negative base with this exponent. Alpha is
// dropped. A linear 0.30 becomes about 0.58.
Engine::Vec3 ToSrgb(Engine::Color c) {
    auto f = [](float v) { return std::pow(std::clamp(v, 0.0f, 1.0f), 1.0f / 2.2f); };
    return {f(c.r), f(c.g), f(c.b)};
}

}  // namespace

std::vector<Engine::Vec3> DirtTones(const Engine::MeshData& dirt, Engine::Color tint) {
    std::vector<Engine::Vec3> tones;
    auto add = [&](Engine::Color c) {
        const Engine::Vec3 t = ToSrgb(c * tint);
        // The limit is a squared distance, so tones within 0.001 of a kept one are skipped.
        for (const Engine::Vec3& k : tones)
            if ((t - k).SqrLength() < 1e-6f) return;
        tones.push_back(t);
    };
    // A mesh without colours yields one tone, the tint itself.
    if (dirt.colors.empty()) add(Engine::Color::White());
    for (const Engine::Color& c : dirt.colors) add(c);
    return tones;
}

double AlikeShare(std::span<const Engine::MeshData* const> meshes,
                  std::span<const Engine::Vec3> tones) {
    const float limit2 = kAlikeDistance * kAlikeDistance;
    double alike = 0, total = 0;
    for (const Engine::MeshData* mesh : meshes) {
        if (!mesh) continue;
        const bool coloured = mesh->colors.size() == mesh->positions.size();
        for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
            const uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], c = mesh->indices[i + 2];
            if (a >= mesh->positions.size() || b >= mesh->positions.size() ||
                c >= mesh->positions.size())
                continue;
            const Engine::Vec3 e1 = mesh->positions[b] - mesh->positions[a];
            const Engine::Vec3 e2 = mesh->positions[c] - mesh->positions[a];
            const double area = 0.5 * Engine::Cross(e1, e2).Length();
            // The first corner's colour stands for the whole triangle.
            const Engine::Vec3 colour = ToSrgb(coloured ? mesh->colors[a] : Engine::Color::White());
            total += area;
            for (const Engine::Vec3& t : tones)
                if ((colour - t).SqrLength() < limit2) {
                    alike += area;
                    // One match is enough; going on could count the same area twice.
                    break;
                }
        }
    }
    return total > 0 ? alike / total : 0;
}

PaletteChoice PickDirtPalette(std::span<const Engine::MeshData* const> meshes,
                              const Engine::MeshData& dirt) {
    // No share exceeds 1, so 2.0 lets the first palette in; on a tie the earlier one stays.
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
        // Shares of 0.3, 0.08 and 0 pick the second colour; the third is never measured.
        if (share <= kPulseAlikeLimit) return {i, share};
        if (share < best.alike) best = {i, share};
    }
    return best;
}

}  // namespace GameLogic::Flux
