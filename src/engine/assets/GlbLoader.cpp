#include "engine/assets/GlbLoader.h"

#include <cmath>
#include <cstring>
#include <functional>

#include <tiny_gltf.h>

namespace Engine {
namespace {

// One accessor as `comps` floats per element. glTF allows integer formats for vertex attributes
// only as normalised values (colours, texture coordinates), so they are always normalised. Empty
// when the accessor is unusable.
std::vector<float> ReadFloats(const tinygltf::Model& model, int accessorIndex, int& compsOut) {
    std::vector<float> out;
    compsOut = 0;
    if (accessorIndex < 0 || accessorIndex >= static_cast<int>(model.accessors.size())) return out;
    const tinygltf::Accessor& acc = model.accessors[accessorIndex];
    if (acc.bufferView < 0 || acc.bufferView >= static_cast<int>(model.bufferViews.size()))
        return out;
    const tinygltf::BufferView& view = model.bufferViews[acc.bufferView];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) return out;
    const tinygltf::Buffer& buffer = model.buffers[view.buffer];
    int comps = tinygltf::GetNumComponentsInType(acc.type);
    int compSize = tinygltf::GetComponentSizeInBytes(acc.componentType);
    if (comps <= 0 || compSize <= 0) return out;
    size_t stride = acc.ByteStride(view) > 0 ? static_cast<size_t>(acc.ByteStride(view))
                                             : static_cast<size_t>(comps * compSize);
    size_t start = view.byteOffset + acc.byteOffset;
    size_t need = acc.count == 0 ? 0 : start + stride * (acc.count - 1) + comps * compSize;
    if (need > buffer.data.size() || need > view.byteOffset + view.byteLength) return out;

    out.resize(acc.count * comps);
    for (size_t i = 0; i < acc.count; ++i) {
        const unsigned char* p = buffer.data.data() + start + stride * i;
        for (int c = 0; c < comps; ++c) {
            const unsigned char* q = p + c * compSize;
            float v = 0;
            switch (acc.componentType) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT:
                    std::memcpy(&v, q, 4);
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    v = *q / 255.0f;
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    uint16_t s;
                    std::memcpy(&s, q, 2);
                    v = s / 65535.0f;
                    break;
                }
                default:
                    out.clear();
                    return out;
            }
            out[i * comps + c] = v;
        }
    }
    compsOut = comps;
    return out;
}

bool ReadIndices(const tinygltf::Model& model, int accessorIndex, std::vector<uint32_t>& out) {
    if (accessorIndex < 0 || accessorIndex >= static_cast<int>(model.accessors.size()))
        return false;
    const tinygltf::Accessor& acc = model.accessors[accessorIndex];
    if (acc.bufferView < 0 || acc.bufferView >= static_cast<int>(model.bufferViews.size()))
        return false;
    const tinygltf::BufferView& view = model.bufferViews[acc.bufferView];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) return false;
    const tinygltf::Buffer& buffer = model.buffers[view.buffer];
    int size = tinygltf::GetComponentSizeInBytes(acc.componentType);
    if (size != 1 && size != 2 && size != 4) return false;
    size_t stride = acc.ByteStride(view) > 0 ? static_cast<size_t>(acc.ByteStride(view))
                                             : static_cast<size_t>(size);
    size_t start = view.byteOffset + acc.byteOffset;
    if (acc.count > 0 && start + stride * (acc.count - 1) + size > buffer.data.size()) return false;
    out.resize(acc.count);
    for (size_t i = 0; i < acc.count; ++i) {
        const unsigned char* p = buffer.data.data() + start + stride * i;
        uint32_t v = 0;
        if (size == 1) v = *p;
        if (size == 2) {
            uint16_t s;
            std::memcpy(&s, p, 2);
            v = s;
        }
        if (size == 4) std::memcpy(&v, p, 4);
        out[i] = v;
    }
    return true;
}

Mat4 NodeMatrix(const tinygltf::Node& node) {
    if (node.matrix.size() == 16) {
        Mat4 m;
        for (int i = 0; i < 16; ++i) m.m[i] = static_cast<float>(node.matrix[i]);
        return m;
    }
    Vec3 t{}, s{1, 1, 1};
    Quat r{};
    if (node.translation.size() == 3)
        t = {float(node.translation[0]), float(node.translation[1]), float(node.translation[2])};
    if (node.rotation.size() == 4)
        r = Quat{float(node.rotation[0]), float(node.rotation[1]), float(node.rotation[2]),
                 float(node.rotation[3])}
                .Normalized();
    if (node.scale.size() == 3)
        s = {float(node.scale[0]), float(node.scale[1]), float(node.scale[2])};
    return Mat4::TRS(t, r, s);
}

float Det3(const Mat4& m) {
    return m.At(0, 0) * (m.At(1, 1) * m.At(2, 2) - m.At(1, 2) * m.At(2, 1)) -
           m.At(0, 1) * (m.At(1, 0) * m.At(2, 2) - m.At(1, 2) * m.At(2, 0)) +
           m.At(0, 2) * (m.At(1, 0) * m.At(2, 1) - m.At(1, 1) * m.At(2, 0));
}

bool AppendPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& prim,
                     const Mat4& world, MeshData& out, std::string& error) {
    if (prim.mode != -1 && prim.mode != TINYGLTF_MODE_TRIANGLES) return true;  // lines, points
    auto posIt = prim.attributes.find("POSITION");
    if (posIt == prim.attributes.end()) return true;
    int comps = 0;
    std::vector<float> pos = ReadFloats(model, posIt->second, comps);
    if (pos.empty() || comps != 3) {
        error = "unreadable POSITION data";
        return false;
    }
    const size_t n = pos.size() / 3;
    std::vector<float> nrm, col, uv;
    int ncomps = 0, ccomps = 0, ucomps = 0;
    if (auto it = prim.attributes.find("NORMAL"); it != prim.attributes.end())
        nrm = ReadFloats(model, it->second, ncomps);
    if (auto it = prim.attributes.find("COLOR_0"); it != prim.attributes.end())
        col = ReadFloats(model, it->second, ccomps);
    if (auto it = prim.attributes.find("TEXCOORD_0"); it != prim.attributes.end())
        uv = ReadFloats(model, it->second, ucomps);
    if (ncomps != 3 || nrm.size() != n * 3) nrm.clear();
    if ((ccomps != 3 && ccomps != 4) || col.size() != n * ccomps) col.clear();
    if (ucomps != 2 || uv.size() != n * 2) uv.clear();

    Color base = Color::White();
    if (prim.material >= 0 && prim.material < static_cast<int>(model.materials.size())) {
        const auto& f = model.materials[prim.material].pbrMetallicRoughness.baseColorFactor;
        if (f.size() == 4) base = {float(f[0]), float(f[1]), float(f[2]), float(f[3])};
    }

    std::vector<uint32_t> idx;
    if (prim.indices >= 0) {
        if (!ReadIndices(model, prim.indices, idx)) {
            error = "unreadable index data";
            return false;
        }
    } else {
        idx.resize(n);
        for (size_t i = 0; i < n; ++i) idx[i] = static_cast<uint32_t>(i);
    }
    for (uint32_t i : idx)
        if (i >= n) {
            error = "index out of range";
            return false;
        }

    const Mat4 normalMat = world.Inverse().Transposed();
    const bool flip = Det3(world) < 0;
    const auto first = static_cast<uint32_t>(out.positions.size());
    for (size_t i = 0; i < n; ++i) {
        out.positions.push_back(world.MultiplyPoint({pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]}));
        if (!nrm.empty())
            out.normals.push_back(
                normalMat.MultiplyVector({nrm[i * 3], nrm[i * 3 + 1], nrm[i * 3 + 2]})
                    .Normalized());
        Color c = base;
        if (!col.empty()) {
            Color v{col[i * ccomps], col[i * ccomps + 1], col[i * ccomps + 2],
                    ccomps == 4 ? col[i * ccomps + 3] : 1.0f};
            c = v * base;
        }
        out.colors.push_back(c);
        out.uvs.push_back(uv.empty() ? Vec2{} : Vec2{uv[i * 2], uv[i * 2 + 1]});
    }
    if (nrm.empty()) {
        // Flat normals from the triangles (accumulated per vertex of this primitive).
        std::vector<Vec3> acc(n);
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            Vec3 a = out.positions[first + idx[t]], b = out.positions[first + idx[t + 1]],
                 c = out.positions[first + idx[t + 2]];
            Vec3 fn = Cross(b - a, c - a) * (flip ? -1.0f : 1.0f);
            for (int k = 0; k < 3; ++k) acc[idx[t + k]] += fn;
        }
        for (size_t i = 0; i < n; ++i) out.normals.push_back(acc[i].Normalized());
    }
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        out.indices.push_back(first + idx[t]);
        out.indices.push_back(first + idx[flip ? t + 2 : t + 1]);
        out.indices.push_back(first + idx[flip ? t + 1 : t + 2]);
    }
    return true;
}

}  // namespace

std::optional<MeshData> LoadGlb(const uint8_t* bytes, size_t size, const std::string& name,
                                std::string* errorOut) {
    auto fail = [&](std::string text) -> std::optional<MeshData> {
        if (errorOut) *errorOut = std::move(text);
        return std::nullopt;
    };
    if (!bytes || size < 20) return fail("not a glb file (too short)");
    if (size > 0xFFFFFFFFu) return fail("glb file too large");

    tinygltf::TinyGLTF loader;
    // Models carry their look in vertex colours; images are never decoded.
    loader.SetImageLoader([](tinygltf::Image*, const int, std::string*, std::string*, int, int,
                             const unsigned char*, int, void*) { return true; },
                          nullptr);
    tinygltf::Model model;
    std::string err, warn;
    if (!loader.LoadBinaryFromMemory(&model, &err, &warn, bytes, static_cast<unsigned>(size), ""))
        return fail(err.empty() ? "not a valid glb file" : "not a valid glb file: " + err);

    MeshData out;
    out.name = name;
    std::string error;
    std::vector<bool> visiting(model.nodes.size(), false);
    std::function<bool(int, const Mat4&)> visit = [&](int index, const Mat4& parent) {
        if (index < 0 || index >= static_cast<int>(model.nodes.size()) || visiting[index])
            return true;  // bad index or a cycle: ignore that branch
        visiting[index] = true;
        const tinygltf::Node& node = model.nodes[index];
        Mat4 world = parent * NodeMatrix(node);
        if (node.mesh >= 0 && node.mesh < static_cast<int>(model.meshes.size()))
            for (const auto& prim : model.meshes[node.mesh].primitives)
                if (!AppendPrimitive(model, prim, world, out, error)) return false;
        for (int child : node.children)
            if (!visit(child, world)) return false;
        visiting[index] = false;
        return true;
    };

    std::vector<int> roots;
    int sceneIndex = model.defaultScene >= 0 ? model.defaultScene : 0;
    if (sceneIndex < static_cast<int>(model.scenes.size())) {
        roots = model.scenes[sceneIndex].nodes;
    } else {
        std::vector<bool> isChild(model.nodes.size(), false);
        for (const auto& node : model.nodes)
            for (int c : node.children)
                if (c >= 0 && c < static_cast<int>(isChild.size())) isChild[c] = true;
        for (size_t i = 0; i < model.nodes.size(); ++i)
            if (!isChild[i]) roots.push_back(static_cast<int>(i));
    }
    for (int r : roots)
        if (!visit(r, Mat4::Identity())) return fail(error);
    if (out.Empty()) return fail("no triangles in the file");
    return out;
}

}  // namespace Engine
