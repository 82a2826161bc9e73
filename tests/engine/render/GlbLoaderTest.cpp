#include "engine/assets/GlbLoader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>

using namespace Engine;

namespace {

// A minimal binary glTF: one triangle with COLOR_0 (normalised bytes), a red material factor
// on the primitive, under a node moved by +10 on X that is the child of a node scaled by 2.
// `edit` may change the document before it is packed, to craft what a damaged file would hold.
std::vector<uint8_t> MakeGlb(bool withColors,
                             const std::function<void(nlohmann::json&)>& edit = {}) {
    std::vector<uint8_t> bin;
    auto put = [&](const void* p, size_t n) {
        auto* b = static_cast<const uint8_t*>(p);
        bin.insert(bin.end(), b, b + n);
    };
    // The binary part holds 36 bytes of positions, 6 of indices at offset 36, 2 of padding and 12
    // of colours at offset 44, or 56 in total. The buffer views repeat these numbers, so a change
    // here has to be made there too.
    const float pos[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    put(pos, sizeof pos);
    const uint16_t idx[3] = {0, 1, 2};
    put(idx, sizeof idx);
    put("\0\0", 2);  // align to 4
    const uint8_t col[12] = {255, 255, 255, 255, 0, 255, 0, 255, 0, 0, 255, 255};
    put(col, sizeof col);

    nlohmann::json attrs = {{"POSITION", 0}};
    // Without colours only the attribute is left out; the accessor and its bytes stay in the file,
    // so the other indices do not shift.
    if (withColors) attrs["COLOR_0"] = 2;
    nlohmann::json doc = {
        {"asset", {{"version", "2.0"}}},
        {"scene", 0},
        {"scenes", {{{"nodes", {0}}}}},
        {"nodes",
         {{{"scale", {2, 2, 2}}, {"children", {1}}}, {{"translation", {10, 0, 0}}, {"mesh", 0}}}},
        {"meshes", {{{"primitives", {{{"attributes", attrs}, {"indices", 1}, {"material", 0}}}}}}},
        {"materials", {{{"pbrMetallicRoughness", {{"baseColorFactor", {1, 0, 0, 1}}}}}}},
        {"buffers", {{{"byteLength", bin.size()}}}},
        {"bufferViews",
         {{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 36}},
          {{"buffer", 0}, {"byteOffset", 36}, {"byteLength", 6}},
          {{"buffer", 0}, {"byteOffset", 44}, {"byteLength", 12}}}},
        {"accessors",
         {{{"bufferView", 0},
           {"componentType", 5126},
           {"count", 3},
           {"type", "VEC3"},
           {"min", {0, 0, 0}},
           {"max", {1, 1, 0}}},
          {{"bufferView", 1}, {"componentType", 5123}, {"count", 3}, {"type", "SCALAR"}},
          {{"bufferView", 2},
           {"componentType", 5121},
           {"normalized", true},
           {"count", 3},
           {"type", "VEC4"}}}}};
    // Runs before the text is dumped and measured, so the chunk lengths always fit the edited JSON
    // and the loader gets as far as the crafted value.
    if (edit) edit(doc);
    std::string json = doc.dump();
    while (json.size() % 4) json += ' ';
    std::vector<uint8_t> out;
    // Copies the number in the machine's own byte order. The format is little-endian, so this
    // helper needs a little-endian host.
    auto u32 = [&](uint32_t v) { out.insert(out.end(), (uint8_t*)&v, (uint8_t*)&v + 4); };
    // The file header is the "glTF" magic, the version and the total length: 12 bytes for itself,
    // then 8 bytes of chunk header before the JSON and again before the binary data.
    u32(0x46546C67);
    u32(2);
    u32(static_cast<uint32_t>(12 + 8 + json.size() + 8 + bin.size()));
    u32(static_cast<uint32_t>(json.size()));
    u32(0x4E4F534A);
    out.insert(out.end(), json.begin(), json.end());
    u32(static_cast<uint32_t>(bin.size()));
    u32(0x004E4942);
    out.insert(out.end(), bin.begin(), bin.end());
    return out;
}

// A TEXCOORD_0 attribute on accessor 3 (normalised byte pairs over the colour bytes), whose
// count `count` the case chooses.
void AddTexcoords(nlohmann::json& d, uint64_t count) {
    d["meshes"][0]["primitives"][0]["attributes"]["TEXCOORD_0"] = 3;
    d["accessors"].push_back({{"bufferView", 2},
                              {"componentType", 5121},
                              {"normalized", true},
                              {"count", count},
                              {"type", "VEC2"}});
}

TEST(GlbLoader, BakesNodeTransformsColoursAndNormals) {
    std::vector<uint8_t> glb = MakeGlb(true);
    std::string error;
    auto mesh = LoadGlb(glb.data(), glb.size(), "Tri", &error);
    ASSERT_TRUE(mesh) << error;
    ASSERT_EQ(mesh->positions.size(), 3u);
    EXPECT_EQ(mesh->indices, (std::vector<uint32_t>{0, 1, 2}));
    // Parent scale 2 applies to the child's translation and to the vertices.
    EXPECT_EQ(mesh->positions[0], Vec3(20, 0, 0));
    // The child's translation is applied first and the parent's scale after it: (1 + 10) * 2 = 22.
    // The opposite order would give 12.
    EXPECT_EQ(mesh->positions[1], Vec3(22, 0, 0));
    EXPECT_EQ(mesh->positions[2], Vec3(20, 2, 0));
    // No NORMAL attribute: the face normal, +Z for a counter-clockwise triangle in XY.
    ASSERT_EQ(mesh->normals.size(), 3u);
    EXPECT_NEAR(mesh->normals[0].z, 1.0f, 1e-5);
    // COLOR_0 times the red base colour factor.
    ASSERT_EQ(mesh->colors.size(), 3u);
    EXPECT_EQ(mesh->colors[0], Color(1, 0, 0, 1));
    // The second vertex is pure green, and green times a red factor leaves black with full alpha.
    EXPECT_EQ(mesh->colors[1], Color(0, 0, 0, 1));
}

TEST(GlbLoader, ReadsWellFormedTextureCoordinates) {
    const std::vector<uint8_t> glb = MakeGlb(true, [](nlohmann::json& d) { AddTexcoords(d, 3); });
    std::string error;
    auto mesh = LoadGlb(glb.data(), glb.size(), "Tri", &error);
    ASSERT_TRUE(mesh) << error;
    ASSERT_EQ(mesh->uvs.size(), 3u);
    EXPECT_EQ(mesh->uvs[0], Vec2(1, 1));  // the first colour's bytes, 255 and 255
    EXPECT_EQ(mesh->uvs[2], Vec2(0, 1));  // bytes 4 and 5: 0 and 255
}

TEST(GlbLoader, WithoutColoursTakesTheMaterialColour) {
    std::vector<uint8_t> glb = MakeGlb(false);
    auto mesh = LoadGlb(glb.data(), glb.size(), "Tri");
    ASSERT_TRUE(mesh);
    // The loader fills in a colour for each vertex even though the file has none, so the list can
    // be indexed like the positions.
    EXPECT_EQ(mesh->colors[2], Color(1, 0, 0, 1));
}

TEST(GlbLoader, RejectsDamagedFilesWithAReason) {
    std::vector<uint8_t> glb = MakeGlb(true);
    // Half the file keeps an intact header whose stated length no longer matches the bytes at
    // hand, while the second buffer fails at the magic number.
    std::vector<uint8_t> truncated(glb.begin(), glb.begin() + glb.size() / 2);
    std::vector<uint8_t> garbage(64, 0x5A);
    for (const auto* bytes : {&truncated, &garbage}) {
        std::string error;
        EXPECT_FALSE(LoadGlb(bytes->data(), bytes->size(), "Bad", &error));
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    // With a null pointer and size 0 the length has to be checked before any byte is read.
    EXPECT_FALSE(LoadGlb(nullptr, 0, "Empty", &error));
}

// 2^62 colours of 4 bytes come to 2^64, which is 0 in 64 bits, and so do 16 bytes each as floats.
// For positions, a count of 2^62 + 1 puts the last element at 2^62 * 12, which also wraps to 0.
constexpr uint64_t k2_62 = uint64_t{1} << 62;
// With 2-byte indices and a count of 2^63 + 1, the last one starts at 2^63 * 2 = 2^64, which wraps
// to offset 0 and looks valid.
constexpr uint64_t k2_63 = uint64_t{1} << 63;

// Counts, offsets and strides come from the file. Each case below made the loader wrap a size:
// a null or out-of-bounds write, an uncaught length_error, or a walk without end. An optional
// attribute is refused like the positions: dropping it would load a mesh the file never held.
TEST(GlbLoader, RefusesCraftedSizesWithAClearError) {
    using nlohmann::json;
    struct Case {
        const char* name;
        std::function<void(json&)> edit;
        const char* error;
    };
    const Case cases[] = {
        {"colour count whose byte and float sizes wrap to zero",
         [](json& d) { d["accessors"][2]["count"] = k2_62; },
         "unreadable COLOR_0 data: accessor 2: 4611686018427387904 elements"},
        {"colour count of a thousand million",
         [](json& d) { d["accessors"][2]["count"] = 1000000000; },
         "unreadable COLOR_0 data: accessor 2: 1000000000 elements of 4 bytes do not fit"},
        {"texture coordinate count whose last offset wraps to the first",
         [](json& d) { AddTexcoords(d, k2_63 + 1); },
         "unreadable TEXCOORD_0 data: accessor 3: 9223372036854775809 elements"},
        {"position count whose last offset wraps to the first",
         [](json& d) { d["accessors"][0]["count"] = k2_62 + 1; }, "do not fit in its buffer view"},
        {"position count past every limit",
         [](json& d) { d["accessors"][0]["count"] = ~uint64_t{0}; },
         "do not fit in its buffer view"},
        {"index count whose last offset wraps to the first",
         [](json& d) { d["accessors"][1]["count"] = k2_63 + 1; }, "do not fit in its buffer view"},
        {"buffer view whose end wraps",
         [](json& d) { d["bufferViews"][0]["byteOffset"] = ~uint64_t{0} - 7; },
         "outside the buffer"},
        {"accessor offset that wraps",
         [](json& d) { d["accessors"][0]["byteOffset"] = ~uint64_t{0} - 3; },
         "do not fit in its buffer view"},
        {"stride shorter than an element", [](json& d) { d["bufferViews"][0]["byteStride"] = 4; },
         "shorter than an element"},
        {"one mesh used 2^40 times through shared children",
         [](json& d) {
             json nodes = json::array();
             for (int i = 0; i < 40; ++i) nodes.push_back({{"children", {i + 1, i + 1}}});
             nodes.push_back({{"mesh", 0}});
             d["nodes"] = nodes;
         },
         "reaches its nodes more than"},
        {"node chain deeper than any model",
         [](json& d) {
             json nodes = json::array();
             for (int i = 0; i < 5000; ++i) nodes.push_back({{"children", {i + 1}}});
             nodes.push_back({{"mesh", 0}});
             d["nodes"] = nodes;
         },
         "deeper than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> glb = MakeGlb(true, c.edit);
        std::string error;
        const auto mesh = LoadGlb(glb.data(), glb.size(), "Crafted", &error);
        EXPECT_FALSE(mesh);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
