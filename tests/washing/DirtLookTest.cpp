// The dirt's per-level colour: the palette that looks least like the model wins, and the measure
// counts the model's surface by area.

#include <gtest/gtest.h>

#include "washing/flux/DirtGuide.h"
#include "washing/flux/DirtLook.h"

using namespace GameLogic::Flux;

namespace {

// One quad of `size` x `size` in one vertex colour.
Engine::MeshData Quad(float size, Engine::Color colour) {
    Engine::MeshData m;
    m.positions = {{0, 0, 0}, {size, 0, 0}, {size, size, 0}, {0, size, 0}};
    m.colors.assign(4, colour);
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
}

TEST(DirtLook, PicksThePaletteThatStandsOutAndMeasuresByArea) {
    const Engine::MeshData dirt = Quad(1, Engine::Color::White());
    struct Case {
        const char* what;
        Engine::Color model;
        const char* notChosen;
    };
    for (const Case& c : {Case{"a mud-brown model", kDirtPalettes[0].tint, "mud"},
                          Case{"a sandy model", kDirtPalettes[2].tint, "dust"}}) {
        const Engine::MeshData model = Quad(1, c.model);
        const Engine::MeshData* meshes[] = {&model};
        const PaletteChoice choice = PickDirtPalette(meshes, dirt);
        EXPECT_STRNE(kDirtPalettes[choice.index].name, c.notChosen) << c.what;
        EXPECT_LE(choice.alike, kCamouflageLimit) << c.what;
    }

    // A big mud-coloured part and a small white one: three quarters of the area look like mud.
    const Engine::MeshData big = Quad(std::sqrt(3.0f), kDirtPalettes[0].tint);
    const Engine::MeshData small = Quad(1, Engine::Color::White());
    const Engine::MeshData* parts[] = {&big, &small};
    EXPECT_NEAR(AlikeShare(parts, DirtTones(dirt, kDirtPalettes[0].tint)), 0.75, 1e-3);
}

// Colours of about one lightness look alike even when the plain sRGB distance calls them
// apart: beige dust on the dog's light muzzle hides, dark moss does not. The dog (a tan coat,
// that muzzle, brown ears like mud, dark eyes like grime) used to get the dust, which the sRGB
// distance found nowhere on it; now it gets a darker grime.
TEST(DirtLook, LightnessCountsAsMuchAsHue) {
    const Engine::MeshData dirt = Quad(1, {0.79f, 0.79f, 0.79f, 1.0f});  // #e6e6e6, linear
    const Engine::Vec3 dust = DirtTones(dirt, kDirtPalettes[2].tint)[0];
    const Engine::Vec3 moss = DirtTones(dirt, kDirtPalettes[3].tint)[0];
    const Engine::Vec3 muzzle{0xf1 / 255.0f, 0xd3 / 255.0f, 0xb3 / 255.0f};
    struct Case {
        const char* what;
        Engine::Vec3 a, b;
        bool alike;
    };
    const Case cases[] = {
        {"beige dust on a light muzzle", muzzle, dust, true},
        {"dark moss on a light muzzle", muzzle, moss, false},
        {"white and a light grey", {1, 1, 1}, {0.9f, 0.9f, 0.9f}, true},
        {"black and white", {0, 0, 0}, {1, 1, 1}, false},
        {"red and green of one lightness", {0.9f, 0.2f, 0.2f}, {0.2f, 0.55f, 0.2f}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(LookAlike(c.a, c.b), c.alike) << c.what;
    EXPECT_GT((muzzle - dust).Length(), kAlikeDistance) << "the case the sRGB distance misses";

    const Engine::MeshData coat = Quad(2, {0.693f, 0.352f, 0.133f, 1.0f});     // #d9a066, linear
    const Engine::MeshData face = Quad(1, {0.880f, 0.651f, 0.451f, 1.0f});     // #f1d3b3, linear
    const Engine::MeshData ears = Quad(0.5f, {0.258f, 0.102f, 0.024f, 1.0f});  // #8b5a2b
    const Engine::MeshData eyes = Quad(0.3f, {0.016f, 0.018f, 0.021f, 1.0f});  // #212529
    const Engine::MeshData* dog[] = {&coat, &face, &ears, &eyes};
    const PaletteChoice choice = PickDirtPalette(dog, dirt);
    EXPECT_STRNE(kDirtPalettes[choice.index].name, "dust");
    EXPECT_LE(choice.alike, kCamouflageLimit);
}

// The guide's pulse starts from yellow unless the model is yellow, where yellow would vanish.
TEST(DirtLook, GuidePulseStartsFromAColourTheModelDoesNotHave) {
    struct Case {
        const char* what;
        Engine::Color model;
        size_t low;
    };
    for (const Case& c : {Case{"a red car", {0.8f, 0.05f, 0.05f, 1.0f}, 0},
                          Case{"a yellow duck", {1.0f, 0.75f, 0.03f, 1.0f}, 1},
                          Case{"a sky-blue teapot", {0.02f, 0.6f, 1.0f, 1.0f}, 0}}) {
        const Engine::MeshData model = Quad(1, c.model);
        const Engine::MeshData* meshes[] = {&model};
        EXPECT_EQ(PickPulseColour(meshes, DirtGuide::kColorsLow).index, c.low) << c.what;
    }
    // A red body with small yellow lamps (a twentieth of it) keeps the yellow pulse.
    const Engine::MeshData body = Quad(std::sqrt(19.0f), {0.8f, 0.05f, 0.05f, 1.0f});
    const Engine::MeshData lamps = Quad(1, {1.0f, 0.75f, 0.03f, 1.0f});
    const Engine::MeshData* car[] = {&body, &lamps};
    EXPECT_EQ(PickPulseColour(car, DirtGuide::kColorsLow).index, 0u);
}

}  // namespace
