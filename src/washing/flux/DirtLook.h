#pragma once
// The dirt's colour, chosen per level so the dirt reads as dirt on that level's model. The dirt
// piece is authored in light neutral shades (its vertex colours give the grime its mottled look);
// its material's colour tints it with one of a few grime palettes, and for each level the palette
// whose tones cover the least of the model's surface wins. The content build runs the same
// measure over every level and fails when even the best palette hides in the model.
//
// Cost: one pass over the model's triangles per level load (a few thousand). Main thread only.

#include <cstddef>
#include <span>
#include <vector>

#include "engine/assets/MeshData.h"
#include "engine/math/Math.h"

namespace GameLogic::Flux {

struct DirtPalette {
    const char* name;
    Engine::Color tint;  // the material colour, linear
};

// Mud brown, dark grime, dusty sand, moss.
inline constexpr DirtPalette kDirtPalettes[] = {
    {"mud", {0.30f, 0.17f, 0.07f, 1.0f}},
    {"grime", {0.12f, 0.10f, 0.08f, 1.0f}},
    {"dust", {0.62f, 0.50f, 0.30f, 1.0f}},
    {"moss", {0.22f, 0.26f, 0.07f, 1.0f}},
};

// Two colours closer than this (sRGB, Euclidean over 0..1 channels) look alike at a glance.
inline constexpr float kAlikeDistance = 0.16f;
// Dirt of about the model's own lightness reads poorly even in a somewhat different hue (beige
// grime on a tan dog's light muzzle), which the plain sRGB distance misses: two colours also
// look alike when they are closer than kAlikeDeltaE in CIELAB (CIE76, lightness 0..100), where
// a step in lightness counts as much as one in hue, as it does for the eye.
inline constexpr float kAlikeDeltaE = 20.0f;

// Whether two sRGB colours look alike at a glance: close in sRGB or in CIELAB.
bool LookAlike(Engine::Vec3 a, Engine::Vec3 b);
// Largest share of a model's surface that may look like the dirt chosen for it.
inline constexpr double kCamouflageLimit = 0.2;

// The dirt's shades (sRGB) under `tint`: each distinct vertex colour of `dirt` times the tint.
std::vector<Engine::Vec3> DirtTones(const Engine::MeshData& dirt, Engine::Color tint);

// Share of the surface area of `meshes` (vertex-coloured; meshes without colours count as
// white) whose colour looks like one of `tones` (LookAlike).
double AlikeShare(std::span<const Engine::MeshData* const> meshes,
                  std::span<const Engine::Vec3> tones);

struct PaletteChoice {
    size_t index = 0;  // into the list picked from (kDirtPalettes for the dirt)
    double alike = 0;  // the model's share that looks like this palette's dirt
};
// The palette whose dirt looks least like the model.
PaletteChoice PickDirtPalette(std::span<const Engine::MeshData* const> meshes,
                              const Engine::MeshData& dirt);

// Largest share of a model's surface that may look like the guide's pulse colour: a few small
// parts (a car's headlights) do not hide the pulse, a yellow body does.
inline constexpr double kPulseAlikeLimit = 0.1;

// Of `colours` (linear, in order of preference), the first that looks like at most
// kPulseAlikeLimit of the model's surface; when none does, the one that looks like least of it.
PaletteChoice PickPulseColour(std::span<const Engine::MeshData* const> meshes,
                              std::span<const Engine::Color> colours);

}  // namespace GameLogic::Flux
