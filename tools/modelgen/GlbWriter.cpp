/*
 * Serialises a mesh into the bytes of a GLB container. Vertex data goes first into one binary
 * buffer, attribute by attribute, while the start of each block is noted; those offsets then feed
 * the JSON that describes the buffer. Both chunks are padded before the header is written, because
 * the header and the chunk prefixes state their final lengths.
 */
#include "modelgen/GlbWriter.h"

#include <nlohmann/json.hpp>

#include <cstring>

namespace ModelGen {
namespace {

void Append(std::vector<uint8_t>& bytes, const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + size);
}

void AppendU32(std::vector<uint8_t>& bytes, uint32_t v) {
    // Copies the integer in host byte order, which is what GLB expects on a little-endian machine.
    Append(bytes, &v, 4);
}

// Adds zero to three bytes, since GLB chunks must end on a 4-byte boundary.
void Pad(std::vector<uint8_t>& bytes, uint8_t with) {
    while (bytes.size() % 4 != 0) bytes.push_back(with);
}

}  // namespace

std::vector<uint8_t> WriteGlb(const Mesh& mesh, const std::string& name) {
    using nlohmann::json;
    const size_t n = mesh.vertices.size();

    // Binary chunk: positions, normals, colours, indices, each 4-byte aligned by construction.
    std::vector<uint8_t> bin;
    // Raw memory copies: Vec3 must stay three packed floats and Color four, or the sizes here and
    // in the JSON stop matching. A single triangle with three vertices puts normals at 36, colours
    // at 72 and indices at 120, for 132 bytes in total.
    for (const Vertex& v : mesh.vertices) Append(bin, &v.position, 12);
    const size_t normalsAt = bin.size();
    for (const Vertex& v : mesh.vertices) Append(bin, &v.normal, 12);
    const size_t colorsAt = bin.size();
    for (const Vertex& v : mesh.vertices) Append(bin, &v.color, 16);
    const size_t indicesAt = bin.size();
    Append(bin, mesh.indices.data(), mesh.indices.size() * 4);

    // glTF requires min and max on the POSITION accessor. The mesh needs at least one vertex, as
    // JSON cannot hold the infinities an empty one yields.
    Vec3 min, max;
    mesh.Bounds(min, max);

    // Accessors and buffer views share one numbering: 0 positions, 1 normals, 2 colours, 3
    // indices. The primitive refers to them by position, so reordering one list means changing the
    // others.
    json gltf = {
        {"asset", {{"version", "2.0"}, {"generator", "modelgen"}}},
        {"scene", 0},
        {"scenes", json::array({{{"nodes", json::array({0})}}})},
        {"nodes", json::array({{{"name", name}, {"mesh", 0}}})},
        {"materials", json::array({{{"name", name},
                                    {"pbrMetallicRoughness",
                                     {{"baseColorFactor", {1.0, 1.0, 1.0, 1.0}},
                                      {"metallicFactor", 0.0},
                                      {"roughnessFactor", 0.8}}}}})},
        {"meshes",
         json::array(
             {{{"name", name},
               {"primitives",
                json::array({{{"attributes", {{"POSITION", 0}, {"NORMAL", 1}, {"COLOR_0", 2}}},
                              {"indices", 3},
                              {"material", 0},
                              {"mode", 4}}})}}})},
        {"buffers", json::array({{{"byteLength", bin.size()}}})},
        {"bufferViews",
         json::array(
             {{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", n * 12}, {"target", 34962}},
              {{"buffer", 0}, {"byteOffset", normalsAt}, {"byteLength", n * 12}, {"target", 34962}},
              {{"buffer", 0}, {"byteOffset", colorsAt}, {"byteLength", n * 16}, {"target", 34962}},
              {{"buffer", 0},
               {"byteOffset", indicesAt},
               {"byteLength", mesh.indices.size() * 4},
               {"target", 34963}}})},
        {"accessors",
         json::array({{{"bufferView", 0},
                       {"componentType", 5126},
                       {"count", n},
                       {"type", "VEC3"},
                       {"min", {min.x, min.y, min.z}},
                       {"max", {max.x, max.y, max.z}}},
                      {{"bufferView", 1}, {"componentType", 5126}, {"count", n}, {"type", "VEC3"}},
                      {{"bufferView", 2}, {"componentType", 5126}, {"count", n}, {"type", "VEC4"}},
                      {{"bufferView", 3},
                       {"componentType", 5125},
                       {"count", mesh.indices.size()},
                       {"type", "SCALAR"}}})},
    };

    std::vector<uint8_t> jsonChunk;
    // dump() throws if a string is not valid UTF-8, so name must be.
    const std::string text = gltf.dump();
    Append(jsonChunk, text.data(), text.size());
    // Trailing spaces keep the JSON valid, where zero bytes would not.
    Pad(jsonChunk, ' ');
    Pad(bin, 0);

    std::vector<uint8_t> glb;
    AppendU32(glb, 0x46546C67);  // "glTF"
    AppendU32(glb, 2);
    // File header, two 8-byte chunk prefixes and the padded chunks: 800 bytes of JSON and 400 of
    // binary give 1228.
    AppendU32(glb, static_cast<uint32_t>(12 + 8 + jsonChunk.size() + 8 + bin.size()));
    AppendU32(glb, static_cast<uint32_t>(jsonChunk.size()));
    AppendU32(glb, 0x4E4F534A);  // "JSON"
    Append(glb, jsonChunk.data(), jsonChunk.size());
    AppendU32(glb, static_cast<uint32_t>(bin.size()));
    AppendU32(glb, 0x004E4942);  // "BIN\0"
    Append(glb, bin.data(), bin.size());
    return glb;
}

}  // namespace ModelGen
