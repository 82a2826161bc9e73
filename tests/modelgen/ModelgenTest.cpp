#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "modelgen/GlbWriter.h"
#include "modelgen/ModelSource.h"
#include "support/TestAssets.h"

using namespace ModelGen;
namespace fs = std::filesystem;
using TestSupport::AssetsDir;

namespace {

// Reads in binary mode so the bytes arrive unchanged. A file that cannot be opened gives an empty
// string, which then fails as invalid JSON in whatever parses it.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Uses EXPECT because gtest's ASSERT macros need a function returning void. After a failure the
// caller gets an empty mesh and runs on, so a test that indexes into the result has to check for
// that first.
Mesh Build(const std::string& source) {
    BuildResult result = BuildModel(source);
    EXPECT_TRUE(result.mesh.has_value()) << result.error;
    return result.mesh ? *result.mesh : Mesh{};
}

// Every triangle's winding agrees with its vertex normals, and faces point away from `inside`.
void ExpectOutwardFaces(const Mesh& mesh, std::optional<Vec3> inside) {
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Vertex& a = mesh.vertices[mesh.indices[t]];
        const Vertex& b = mesh.vertices[mesh.indices[t + 1]];
        const Vertex& c = mesh.vertices[mesh.indices[t + 2]];
        // The cross product's length is twice the triangle's area, so it doubles as the test for
        // slivers, whose direction would be mostly rounding noise. It stays unnormalised because
        // only the signs of the dot products below matter.
        const Vec3 n = Cross(b.position - a.position, c.position - a.position);
        if (n.Length() < 1e-9f) continue;  // degenerate sliver at a pole
        ASSERT_GT(Dot(n, a.normal + b.normal + c.normal), 0) << "triangle " << t / 3;
        if (!inside) continue;
        // The vector from the inside point to the triangle's centroid must not run against the
        // face normal. This holds for a convex shape around that point; the small negative limit
        // absorbs rounding.
        ASSERT_GT(Dot(n, (a.position + b.position + c.position) * (1.0f / 3) - *inside), -1e-6f)
            << "triangle " << t / 3;
    }
}

}  // namespace

TEST(ModelSource, EveryShapeFacesOutwardAlsoWhenMirroredOrTurned) {
    const char* shapes[] = {
        R"({"shape": "box", "size": [0.3, 0.2, 0.1]})",
        R"({"shape": "cylinder", "radiusBottom": 0.2, "radiusTop": 0.1, "height": 0.3})",
        R"({"shape": "cone", "radius": 0.2, "height": 0.3})",
        R"({"shape": "sphere", "radius": 0.2})",
        R"({"shape": "hemisphere", "radius": 0.2})",
        R"({"shape": "capsule", "radius": 0.1, "height": 0.2})",
        R"({"shape": "torus", "radius": 0.2, "tube": 0.05, "arc": 200})",
        R"({"shape": "prism", "size": [0.3, 0.2, 0.1]})",
    };
    for (const char* shape : shapes) {
        SCOPED_TRACE(shape);
        std::string part(shape);
        // Drops the closing brace so that the placement fields can be appended to the same object:
        // {"shape": "sphere", "radius": 0.2} becomes {"shape": "sphere", "radius": 0.2,
        // "position": ... }.
        part.pop_back();
        // Placed off-centre, turned and scaled unevenly, then mirrored across x = 0.
        Mesh mesh = Build(R"({"parts": [)" + part +
                          R"(, "position": [0.5, 0, 0], "rotation": [20, 30, 40],
                               "scale": [1, 2, 0.5], "mirror": "x"}]})");
        // Without this an empty mesh would pass, since the loops below would have no triangles to
        // check.
        ASSERT_FALSE(mesh.vertices.empty());
        // Both copies are convex around their own centre, except the torus (a ring).
        const bool convex = part.find("torus") == std::string::npos;
        // The two copies are checked apart because each has its own centre, at x = 0.5 and x =
        // -0.5. A triangle is assigned by its first corner alone, which relies on neither copy
        // crossing x = 0. Corners are copied out per triangle, so the indices simply count 0, 1, 2
        // and so on, and the winding order is kept.
        Mesh right, left;
        for (size_t t = 0; t < mesh.indices.size(); t += 3) {
            Mesh& side = mesh.vertices[mesh.indices[t]].position.x > 0 ? right : left;
            for (int k = 0; k < 3; ++k) {
                side.indices.push_back(static_cast<uint32_t>(side.vertices.size()));
                side.vertices.push_back(mesh.vertices[mesh.indices[t + k]]);
            }
        }
        // The torus passes no inside point: faces on the inner side of the ring look towards its
        // centre, so the centroid check would reject correct triangles. Its winding is still
        // compared with its normals.
        ExpectOutwardFaces(right, convex ? std::optional<Vec3>(Vec3{0.5f, 0, 0}) : std::nullopt);
        ExpectOutwardFaces(left, convex ? std::optional<Vec3>(Vec3{-0.5f, 0, 0}) : std::nullopt);
    }
}

TEST(ModelSource, FaultsNameThePart) {
    struct Case {
        const char* source;
        const char* error;
    };
    const Case cases[] = {
        {"{", "not valid JSON"},
        {R"({"parts": [{"shape": "cube"}]})", "parts[0]: unknown shape \"cube\""},
        {R"({"parts": [{"shape": "group", "parts": [{"shape": "box", "size": [1, 2]}]}]})",
         "parts[0].parts[0]: \"size\" must be [x, y, z]"},
        {R"({"parts": [{"shape": "box", "color": "red"}]})",
         "parts[0]: \"color\" must be \"#rrggbb\""},
        {R"({"parts": [{"shape": "box", "mirror": "w"}]})",
         "parts[0]: \"mirror\" must be \"x\", \"y\" or \"z\""},
        {R"({"parts": []})", "the model has no triangles"},
        {R"({"simplify": "sphere", "parts": [{"shape": "box"}]})", "\"simplify\" must be \"box\""},
    };
    for (const Case& c : cases) {
        BuildResult result = BuildModel(c.source);
        EXPECT_FALSE(result.mesh.has_value()) << c.source;
        EXPECT_EQ(result.error, c.error) << c.source;
    }
}

// A cluster simplified to one box: 24 vertices over the cluster's bounds, facing outward, each
// face the colour the cluster shows from that side (a part covered from that side by another
// does not count).
TEST(ModelSource, SimplifiedClusterIsOneBoxWithTheColoursOfEachSide) {
    // A grey unit cube with a white cube against its +X side, and a black one hidden inside it.
    const Mesh box = Build(R"({"simplify": "box", "parts": [
        {"shape": "box", "size": [1, 1, 1], "color": [0.5, 0.5, 0.5]},
        {"shape": "box", "size": [0.5, 0.5, 0.5], "position": [0.75, 0, 0], "color": [1, 1, 1]},
        {"shape": "box", "size": [0.2, 0.2, 0.2], "color": [0, 0, 0]}]})");
    ASSERT_EQ(box.vertices.size(), 24u);
    ASSERT_EQ(box.indices.size(), 36u);
    ExpectOutwardFaces(box, Vec3{0.25f, 0, 0});
    Vec3 min, max;
    box.Bounds(min, max);
    EXPECT_NEAR(min.x, -0.5f, 1e-6f);
    EXPECT_NEAR(max.x, 1.0f, 1e-6f);
    EXPECT_NEAR(max.y, 0.5f, 1e-6f);
    for (const Vertex& v : box.vertices) {
        // +X: all white (the grey face behind it is covered); -X all grey; the other sides mix
        // the two by the area each shows there: (1 * 0.5 + 0.25 * 1) / 1.25.
        if (v.normal.x > 0.5f) {
            EXPECT_NEAR(v.color.r, 1.0f, 1e-5f);
        } else if (v.normal.x < -0.5f) {
            EXPECT_NEAR(v.color.r, 0.5f, 1e-5f);  // only grey from -X
        } else {
            EXPECT_NEAR(v.color.r, 0.6f, 1e-5f);
        }
        EXPECT_GT(v.color.r, 0.1f);  // the hidden black cube never shows
    }
}

TEST(GlbWriter, WritesAValidGlbWithColoursAndNormals) {
    Mesh mesh = Build(R"({"parts": [{"shape": "box", "color": "#ff0000"},
                                    {"shape": "sphere", "position": [0, 1, 0], "color": [0, 0, 1]}]})");
    const std::vector<uint8_t> glb = WriteGlb(mesh, "Thing");

    tinygltf::Model model;
    tinygltf::TinyGLTF loader;
    std::string error, warning;
    // Fatal on failure, because everything after it reads from the loaded model.
    ASSERT_TRUE(loader.LoadBinaryFromMemory(&model, &error, &warning, glb.data(),
                                            static_cast<unsigned>(glb.size())))
        << error;
    ASSERT_EQ(model.meshes.size(), 1u);
    EXPECT_EQ(model.nodes.at(0).name, "Thing");
    const tinygltf::Primitive& primitive = model.meshes[0].primitives.at(0);
    for (const char* attribute : {"POSITION", "NORMAL", "COLOR_0"}) {
        ASSERT_TRUE(primitive.attributes.contains(attribute)) << attribute;
        // Each attribute needs one element per mesh vertex, as the shared index list addresses all
        // of them with the same number.
        EXPECT_EQ(model.accessors[primitive.attributes.at(attribute)].count, mesh.vertices.size());
    }
    EXPECT_EQ(model.accessors[primitive.indices].count, mesh.indices.size());

    // The first vertex is the red box's: sRGB #ff0000 is linear (1, 0, 0).
    const tinygltf::Accessor& colors = model.accessors[primitive.attributes.at("COLOR_0")];
    const tinygltf::BufferView& view = model.bufferViews[colors.bufferView];
    // An accessor's data starts at the view's offset in the buffer plus the accessor's own offset
    // in the view. Reading it as floats expects four per colour, so rgba[3] is the alpha, which is
    // 1 although the source gave only red, green and blue.
    const float* rgba =
        reinterpret_cast<const float*>(&model.buffers[0].data[view.byteOffset + colors.byteOffset]);
    EXPECT_FLOAT_EQ(rgba[0], 1);
    EXPECT_FLOAT_EQ(rgba[1], 0);
    EXPECT_FLOAT_EQ(rgba[3], 1);
}

// The packaged sources: each builds, has a sensible size, and every model the config tables name
// has a source (so the generated resource exists).
TEST(PackagedModels, SourcesBuildAndCoverTheConfigTables) {
    const fs::path models = AssetsDir() / "models";
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(models)) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().string());
        const std::string kind = entry.path().parent_path().filename().string();
        // The key is the parent folder plus the file name without extension, so
        // models/Dirt/Cube.json is stored as Dirt/Cube. The table checks below build their keys
        // the same way.
        names.insert(kind + "/" + entry.path().stem().string());
        Mesh mesh = Build(ReadFile(entry.path()));
        Vec3 min, max;
        mesh.Bounds(min, max);
        const float extent = std::max({max.x - min.x, max.y - min.y, max.z - min.z});
        if (kind == "Level") {
            EXPECT_GE(extent, 1.0f);
            // Half the length of min + max is the distance of the box's centre from the origin. A
            // box from (-0.5, 0, -0.5) to (0.5, 0.4, 0.5) sums to (0, 0.4, 0), giving 0.2, which
            // passes.
            EXPECT_LE(extent, 2.0f);
            // Centred near the origin, which the gun's rest view looks at.
            EXPECT_LT((min + max).Length() * 0.5f, 0.3f);
        }
    }
    // Checked by literal name, because the table loops below only look up Level and Gun models.
    EXPECT_TRUE(names.contains("Dirt/Cube"));
    EXPECT_TRUE(names.contains("Show/baoxiang"));

    const fs::path config = AssetsDir() / "Resources" / "Config";
    for (const char* table : {"LevelDataConfig", "ChaLvDataConfig"}) {
        auto json = nlohmann::json::parse(ReadFile(config / (std::string(table) + ".json")));
        for (const auto& record : json["m_Datas"]) {
            EXPECT_TRUE(names.contains("Level/" + record["Model"].get<std::string>()))
                << table << " names model " << record["Model"];
        }
    }
    auto skins = nlohmann::json::parse(ReadFile(config / "GunSkinDataConfig.json"));
    // Also catches a table without m_Datas: indexing the non-const JSON object inserts a null
    // there, whose size is 0.
    EXPECT_GE(skins["m_Datas"].size(), 8u);
    for (const auto& record : skins["m_Datas"]) {
        EXPECT_TRUE(names.contains("Gun/" + record["SourceName"].get<std::string>()))
            << "gun skin names model " << record["SourceName"];
    }
}
