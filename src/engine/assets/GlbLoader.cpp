/*
 * Bakes a binary glTF file held in memory into a single mesh. LoadGlb parses the bytes, walks the
 * node tree from the scene's roots and multiplies each node's matrix onto its parent's; every
 * triangle primitive it meets goes through AppendPrimitive, which appends transformed vertices and
 * indices to the one shared output. Vertex attributes arrive through ReadFloats and indices
 * through ReadIndices, and both get their bytes from FindElements, which does the bounds checks. A
 * failing step writes its reason into the shared error string and returns false, which ends the
 * walk and discards the mesh built so far.
 */
#include "engine/assets/GlbLoader.h"

#include <cmath>
#include <cstring>
#include <functional>

#include <tiny_gltf.h>

namespace Engine {
namespace {

// Every count, offset and length below comes from the file, so every size computed from them is
// checked: arithmetic that wraps would turn a crafted count into a small allocation followed by
// writes far past it.
bool CheckedAdd(size_t a, size_t b, size_t& out) {
    // The builtin returns true on overflow, hence the negation. It writes `out` even then, with
    // the wrapped value, so `out` may be used only after a true result.
    return !__builtin_add_overflow(a, b, &out);
}
bool CheckedMul(size_t a, size_t b, size_t& out) {
    return !__builtin_mul_overflow(a, b, &out);
}

// A baked model above this many vertices is refused: node trees may use one mesh many times over,
// so a small file can ask for any amount. The game's largest models have about 20,000.
constexpr size_t kMaxVertices = size_t{1} << 22;
// 12,582,912 indices. The limit applies to a single index accessor and again to the running total
// of the baked model.
constexpr size_t kMaxIndices = 3 * kMaxVertices;
// Deeper node trees are refused rather than walked on the call stack, and so are trees that reach
// their nodes more often than this through shared children (a few shared levels multiply).
constexpr int kMaxNodeDepth = 64;
// If each node lists the next one twice, visits double per level: 16 levels make 65,535 visits and
// pass, while a 17th goes over the limit although the depth is far below 64.
constexpr size_t kMaxNodeVisits = size_t{1} << 16;

// Where an accessor's elements lie: `count` elements of `elementSize` bytes, `stride` apart,
// the first at `first`, all inside the accessor's buffer view and buffer.
struct ElementSpan {
    // Points into the model's own buffer, so it is valid only while the model lives; null when
    // there are no elements.
    const unsigned char* first = nullptr;
    size_t stride = 0;
    size_t count = 0;
};

// Follows accessor, buffer view and buffer in turn, checking each index before it is used, and
// fills `span` only when every element lies inside the view. Callers can then read `count`
// elements without further bounds checks.
bool FindElements(const tinygltf::Model& model, int accessorIndex, size_t elementSize,
                  ElementSpan& span, std::string& error) {
    const std::string name = "accessor " + std::to_string(accessorIndex);
    if (accessorIndex < 0 || accessorIndex >= static_cast<int>(model.accessors.size())) {
        error = name + " does not exist";
        return false;
    }
    const tinygltf::Accessor& acc = model.accessors[accessorIndex];
    // glTF lets an accessor omit its buffer view, and the library stores -1 for that; such an
    // accessor is refused here.
    if (acc.bufferView < 0 || acc.bufferView >= static_cast<int>(model.bufferViews.size())) {
        error = name + " has no buffer view";
        return false;
    }
    const tinygltf::BufferView& view = model.bufferViews[acc.bufferView];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) {
        error = name + " has no buffer";
        return false;
    }
    const tinygltf::Buffer& buffer = model.buffers[view.buffer];
    size_t viewEnd = 0;
    if (!CheckedAdd(view.byteOffset, view.byteLength, viewEnd) || viewEnd > buffer.data.size()) {
        error = name + ": its buffer view lies outside the buffer";
        return false;
    }
    // A stride of zero means tightly packed; anything else must leave room for one element.
    size_t stride = view.byteStride == 0 ? elementSize : view.byteStride;
    if (stride < elementSize) {
        error = name + ": stride " + std::to_string(stride) + " is shorter than an element";
        return false;
    }
    size_t start = 0, last = 0, end = 0;
    // The last element needs only its own size, not a whole stride. With a view at offset 100 of
    // length 44, stride 16, 12-byte elements and a count of 3, `last` is 32 and `end` is 100 + 32
    // + 12 = 144, exactly the view's end, though 3 * 16 would be 48. The test for a count above 0
    // comes first because `count - 1` would wrap at zero.
    if (acc.count > 0 &&
        (!CheckedAdd(view.byteOffset, acc.byteOffset, start) ||
         !CheckedMul(stride, acc.count - 1, last) || !CheckedAdd(start, last, end) ||
         !CheckedAdd(end, elementSize, end) || end > viewEnd)) {
        error = name + ": " + std::to_string(acc.count) + " elements of " +
                std::to_string(elementSize) + " bytes do not fit in its buffer view";
        return false;
    }
    span.first = acc.count > 0 ? buffer.data.data() + start : nullptr;
    span.stride = stride;
    span.count = acc.count;
    return true;
}

// One accessor as `comps` floats per element. glTF allows integer formats for vertex attributes
// only as normalised values (colours, texture coordinates), so they are always normalised.
bool ReadFloats(const tinygltf::Model& model, int accessorIndex, std::vector<float>& out,
                int& compsOut, std::string& error) {
    out.clear();
    compsOut = 0;
    if (accessorIndex < 0 || accessorIndex >= static_cast<int>(model.accessors.size())) {
        error = "accessor " + std::to_string(accessorIndex) + " does not exist";
        return false;
    }
    const tinygltf::Accessor& acc = model.accessors[accessorIndex];
    const int comps = tinygltf::GetNumComponentsInType(acc.type);
    const int compSize = tinygltf::GetComponentSizeInBytes(acc.componentType);
    // The library's size lookups return -1 for types they don't know, so this test has to come
    // before the sizes are cast to size_t below.
    if (comps <= 0 || comps > 4 ||
        (acc.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT &&
         acc.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
         acc.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT)) {
        error = "accessor " + std::to_string(accessorIndex) + " has an unsupported element type";
        return false;
    }
    ElementSpan span;
    const size_t elementSize = static_cast<size_t>(comps) * static_cast<size_t>(compSize);
    if (!FindElements(model, accessorIndex, elementSize, span, error)) return false;
    size_t total = 0;
    // The count is limited before the resize, so an oversized accessor is refused before memory is
    // allocated for its floats.
    if (span.count > kMaxVertices || !CheckedMul(span.count, comps, total)) {
        error = "accessor " + std::to_string(accessorIndex) + " has too many elements (" +
                std::to_string(span.count) + ")";
        return false;
    }

    out.resize(total);
    for (size_t i = 0; i < span.count; ++i) {
        const unsigned char* p = span.first + span.stride * i;
        for (int c = 0; c < comps; ++c) {
            // Components are packed inside an element; only whole elements are `stride` apart. The
            // multi-byte formats are copied with memcpy because the file's offsets need not be
            // aligned for them.
            const unsigned char* q = p + c * compSize;
            float v = 0;
            if (acc.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT) {
                std::memcpy(&v, q, 4);
            } else if (acc.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) {
                // The full integer range maps to 0..1: a byte of 51 becomes 0.2 and 255 becomes
                // exactly 1.
                v = *q / 255.0f;
            } else {
                uint16_t u;
                std::memcpy(&u, q, 2);
                v = u / 65535.0f;
            }
            out[i * comps + c] = v;
        }
    }
    compsOut = comps;
    return true;
}

// Widens one-, two- and four-byte indices to 32 bits. The values are not compared with a vertex
// count here; AppendPrimitive does that once it knows how many positions there are.
bool ReadIndices(const tinygltf::Model& model, int accessorIndex, std::vector<uint32_t>& out,
                 std::string& error) {
    out.clear();
    if (accessorIndex < 0 || accessorIndex >= static_cast<int>(model.accessors.size())) {
        error = "index accessor " + std::to_string(accessorIndex) + " does not exist";
        return false;
    }
    const tinygltf::Accessor& acc = model.accessors[accessorIndex];
    const int size = tinygltf::GetComponentSizeInBytes(acc.componentType);
    if ((size != 1 && size != 2 && size != 4) || tinygltf::GetNumComponentsInType(acc.type) != 1) {
        error = "index accessor " + std::to_string(accessorIndex) + " is not unsigned scalars";
        return false;
    }
    ElementSpan span;
    if (!FindElements(model, accessorIndex, static_cast<size_t>(size), span, error)) {
        return false;
    }
    if (span.count > kMaxIndices) {
        error = "index accessor " + std::to_string(accessorIndex) + " has too many elements (" +
                std::to_string(span.count) + ")";
        return false;
    }
    out.resize(span.count);
    for (size_t i = 0; i < span.count; ++i) {
        const unsigned char* p = span.first + span.stride * i;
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

// A full matrix wins over separate translation, rotation and scale. Its 16 numbers are copied in
// file order, which glTF defines as column by column, so Mat4's `m` array must keep that layout.
// Without a matrix, a part that is missing or has the wrong length keeps its default, such as a
// scale of 1.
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

// Determinant of the upper left 3x3 part, so translation plays no role. Its sign tells whether the
// transform mirrors: a scale of (-1, 1, 1) gives -1.
float Det3(const Mat4& m) {
    return m.At(0, 0) * (m.At(1, 1) * m.At(2, 2) - m.At(1, 2) * m.At(2, 1)) -
           m.At(0, 1) * (m.At(1, 0) * m.At(2, 2) - m.At(1, 2) * m.At(2, 0)) +
           m.At(0, 2) * (m.At(1, 0) * m.At(2, 1) - m.At(1, 1) * m.At(2, 0));
}

// Reads and checks everything about the primitive first and appends to `out` only after the last
// check has passed. Each call adds its own block of vertices, so a mesh used by two nodes is baked
// twice, once under each matrix.
bool AppendPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& prim,
                     const Mat4& world, MeshData& out, std::string& error) {
    // A mode of -1 means the file gave none, and glTF's default is triangles. Strips and fans are
    // skipped as well; returning true lets the rest of the model load.
    if (prim.mode != -1 && prim.mode != TINYGLTF_MODE_TRIANGLES) return true;  // lines, points
    auto posIt = prim.attributes.find("POSITION");
    if (posIt == prim.attributes.end()) return true;
    int comps = 0;
    std::vector<float> pos;
    if (!ReadFloats(model, posIt->second, pos, comps, error)) {
        error = "unreadable POSITION data: " + error;
        return false;
    }
    if (comps != 3) {
        error = "unreadable POSITION data: not three components";
        return false;
    }
    const size_t n = pos.size() / 3;
    size_t total = 0;
    // Counts the vertices baked so far, not just this primitive's, because reused meshes add up
    // across nodes.
    if (!CheckedAdd(out.positions.size(), n, total) || total > kMaxVertices) {
        error = "the model has more than " + std::to_string(kMaxVertices) + " vertices";
        return false;
    }
    // An optional attribute whose accessor is malformed (sizes that do not fit or wrap, an
    // element type glTF does not allow) is refused as the positions are: its file is damaged or
    // crafted, and loading the mesh without it would pass the damage off as a sound model. One
    // that reads well but does not match the positions (another count, other components) is
    // dropped and the mesh loads without it.
    std::vector<float> nrm, col, uv;
    int ncomps = 0, ccomps = 0, ucomps = 0;
    struct Optional {
        const char* name;
        std::vector<float>* values;
        int* comps;
    };
    for (const Optional& attr :
         {Optional{"NORMAL", &nrm, &ncomps}, Optional{"COLOR_0", &col, &ccomps},
          Optional{"TEXCOORD_0", &uv, &ucomps}}) {
        const auto it = prim.attributes.find(attr.name);
        if (it == prim.attributes.end()) continue;
        if (!ReadFloats(model, it->second, *attr.values, *attr.comps, error)) {
            error = std::string("unreadable ") + attr.name + " data: " + error;
            return false;
        }
    }
    // An absent attribute still has a component count of 0, so it fails these tests as a
    // mismatched one does, and the code below needs to ask only whether the vector is empty.
    if (ncomps != 3 || nrm.size() != n * 3) nrm.clear();
    if ((ccomps != 3 && ccomps != 4) || col.size() != n * static_cast<size_t>(ccomps)) col.clear();
    if (ucomps != 2 || uv.size() != n * 2) uv.clear();

    // Stays white, which leaves vertex colours unchanged, when the primitive has no valid material
    // or the factor doesn't have four values.
    Color base = Color::White();
    if (prim.material >= 0 && prim.material < static_cast<int>(model.materials.size())) {
        const auto& f = model.materials[prim.material].pbrMetallicRoughness.baseColorFactor;
        if (f.size() == 4) base = {float(f[0]), float(f[1]), float(f[2]), float(f[3])};
    }

    std::vector<uint32_t> idx;
    if (prim.indices >= 0) {
        if (!ReadIndices(model, prim.indices, idx, error)) {
            error = "unreadable index data: " + error;
            return false;
        }
    } else {
        // Without an index accessor the vertices are used in order, each run of three forming a
        // triangle.
        idx.resize(n);
        for (size_t i = 0; i < n; ++i) idx[i] = static_cast<uint32_t>(i);
    }
    // Indices are still relative to this primitive. They must be checked here because the loops
    // below use them to address the positions and the normal sums without another test.
    for (uint32_t i : idx)
        if (i >= n) {
            error = "index out of range";
            return false;
        }
    if (!CheckedAdd(out.indices.size(), idx.size(), total) || total > kMaxIndices) {
        error = "the model has more than " + std::to_string(kMaxIndices) + " indices";
        return false;
    }

    // Normals need the inverse transpose to stay perpendicular under uneven scale. With scale (2,
    // 1, 1), the surface direction (1, -1, 0) becomes (2, -1, 0) and the normal (1, 1, 0) becomes
    // (0.5, 1, 0); their dot product is still 0.
    const Mat4 normalMat = world.Inverse().Transposed();
    const bool flip = Det3(world) < 0;
    // Where this primitive's vertices begin in the output; added to each index below. The vertex
    // limit keeps it well within 32 bits.
    const auto first = static_cast<uint32_t>(out.positions.size());
    // Each pass adds one position, colour and texture coordinate, with defaults for missing data,
    // and normals are added here or just below, so the arrays grow in step and one index serves
    // them all.
    for (size_t i = 0; i < n; ++i) {
        out.positions.push_back(world.MultiplyPoint({pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]}));
        if (!nrm.empty())
            out.normals.push_back(
                normalMat.MultiplyVector({nrm[i * 3], nrm[i * 3 + 1], nrm[i * 3 + 2]})
                    .Normalized());
        Color c = base;
        if (!col.empty()) {
            // Colours with three components get an alpha of 1, so only the material's factor
            // decides their opacity.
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
            // The cross product is left unnormalised: its length is twice the triangle's area, so
            // larger triangles weigh more in a shared vertex's normal. The positions are already
            // transformed, so the normal matrix isn't applied again. Under a mirroring transform
            // the original winding gives a reversed normal, which the factor -1 turns back.
            Vec3 fn = Cross(b - a, c - a) * (flip ? -1.0f : 1.0f);
            for (int k = 0; k < 3; ++k) acc[idx[t + k]] += fn;
        }
        for (size_t i = 0; i < n; ++i) out.normals.push_back(acc[i].Normalized());
    }
    // One or two indices left over at the end form no triangle and are dropped: 8 indices give 2
    // triangles.
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        out.indices.push_back(first + idx[t]);
        // Mirroring reverses the winding, so the last two corners are swapped to keep front faces
        // in front: 0, 1, 2 is written as 0, 2, 1.
        out.indices.push_back(first + idx[flip ? t + 2 : t + 1]);
        out.indices.push_back(first + idx[flip ? t + 1 : t + 2]);
    }
    return true;
}

}  // namespace

// Returns the baked mesh, or nullopt with a reason in `errorOut`, which may be null when the
// caller doesn't want one.
std::optional<MeshData> LoadGlb(const uint8_t* bytes, size_t size, const std::string& name,
                                std::string* errorOut) {
    auto fail = [&](std::string text) -> std::optional<MeshData> {
        if (errorOut) *errorOut = std::move(text);
        return std::nullopt;
    };
    // A glb file begins with a 12-byte header and the 8-byte header of its first chunk, so
    // anything below 20 bytes can't be one.
    if (!bytes || size < 20) return fail("not a glb file (too short)");
    // The library takes the length as an unsigned int; a larger size would be cut short by the
    // cast below.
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
    // Marks the nodes on the path from the root to the current node, not every node seen. A node
    // that is its own ancestor is therefore cut off, while one shared by two parents is baked
    // under both.
    std::vector<bool> visiting(model.nodes.size(), false);
    // Lives outside the visitor, so the limit covers the walk from all roots together.
    size_t visits = 0;
    std::function<bool(int, const Mat4&, int)> visit = [&](int index, const Mat4& parent,
                                                           int depth) {
        if (index < 0 || index >= static_cast<int>(model.nodes.size()) || visiting[index])
            return true;  // bad index or a cycle: ignore that branch
        // Roots have depth 0, so depths 0 to 63 are accepted, 64 levels in all.
        if (depth >= kMaxNodeDepth) {
            error = "node tree deeper than " + std::to_string(kMaxNodeDepth) + " levels";
            return false;
        }
        if (++visits > kMaxNodeVisits) {
            error = "node tree reaches its nodes more than " + std::to_string(kMaxNodeVisits) +
                    " times";
            return false;
        }
        visiting[index] = true;
        const tinygltf::Node& node = model.nodes[index];
        // The parent's matrix stands on the left, so a point goes through the node's own transform
        // first and then through its ancestors'.
        Mat4 world = parent * NodeMatrix(node);
        if (node.mesh >= 0 && node.mesh < static_cast<int>(model.meshes.size()))
            for (const auto& prim : model.meshes[node.mesh].primitives)
                if (!AppendPrimitive(model, prim, world, out, error)) return false;
        for (int child : node.children)
            if (!visit(child, world, depth + 1)) return false;
        // Cleared on the way out so that another branch can reach the node again. The early
        // returns leave it set, which doesn't matter because they end the whole walk.
        visiting[index] = false;
        return true;
    };

    std::vector<int> roots;
    // The library stores -1 when the file names no default scene; the first scene is used then.
    int sceneIndex = model.defaultScene >= 0 ? model.defaultScene : 0;
    if (sceneIndex < static_cast<int>(model.scenes.size())) {
        roots = model.scenes[sceneIndex].nodes;
    } else {
        // With no usable scene, the roots are the nodes that no other node lists as a child. Nodes
        // that form a closed cycle have no such root and are left out.
        std::vector<bool> isChild(model.nodes.size(), false);
        for (const auto& node : model.nodes)
            for (int c : node.children)
                if (c >= 0 && c < static_cast<int>(isChild.size())) isChild[c] = true;
        for (size_t i = 0; i < model.nodes.size(); ++i)
            if (!isChild[i]) roots.push_back(static_cast<int>(i));
    }
    for (int r : roots)
        if (!visit(r, Mat4::Identity(), 0)) return fail(error);
    // Skipped primitives and ignored branches aren't errors in themselves, so a file with nothing
    // but lines gets this far and is reported here.
    if (out.Empty()) return fail("no triangles in the file");
    return out;
}

}  // namespace Engine
