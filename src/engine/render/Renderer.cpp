// Renderer: GPU tables (meshes, textures), per-frame batches and the camera passes.
//
// Sections: tables and handles · submissions · textures · context · frame (passes, meshes,
// instances, billboards, UI lists) · read-back.

#include "engine/render/Renderer.h"

#include <GLES3/gl3.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "engine/debug/MainThread.h"
#include "engine/log/Log.h"
#include "engine/render/BoxForm.h"
#include "engine/render/CameraPasses.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace Engine {

namespace {

// The GL names of one mesh. All zero means the mesh is not on the GPU: EnsureGpu tests vao for
// that, and ReleaseMesh puts the struct back to this state so the next draw uploads again.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    bool hasColors = false;
};

// One registered mesh. The CPU data stays here after the upload, because a later context needs it
// to rebuild the buffers, and because the pointer-keyed map in Impl relies on that address not
// being freed and reused.
struct MeshEntry {
    std::shared_ptr<const MeshData> data;
    GpuMesh gpu;
    std::optional<BoxForm> box;  // instance batches of a box are drawn from three faces each
};

// A texture is in one of two working states: pixels in `pending` with no GL name while there is no
// context, or a GL name with `pending` empty once UploadTexture has run. UpdateTexture picks its
// target from whether `pending` is empty.
struct TextureEntry {
    TextureInfo info;
    GLuint gl = 0;
    std::vector<uint8_t> pending;  // pixels waiting for a context
    // False once the texture is destroyed. The slot itself is not reused, so a stale handle finds
    // a dead entry and not some newer texture.
    bool alive = false;
    bool renderTarget = false;    // owned by a RenderTexture
    uint64_t lastDrawnFrame = 0;  // the last frame a UI list drew it (0: never)
};

// One submission of instances: a range of the shared InstanceStore and how to draw it. Mesh and
// material are kept as handles, not pointers, because their tables are vectors whose entries can
// move when they grow.
struct InstanceBatch {
    MeshHandle mesh;
    MaterialHandle material;
    int layer;
    float scale;
    size_t first;  // in instances
    size_t count;
};

// A range of billboardData drawn with one texture and one blend mode. `first` and `count` are in
// billboards, not floats: when 3 billboards are already stored, the next batch has first = 3,
// which DrawBillboards turns into byte 3 * 8 * 4 = 96.
struct BillboardBatch {
    int layer;
    TextureHandle texture;
    bool additive;
    size_t first;
    size_t count;
};

// The order must match DrawBillboards, which reads each billboard as two four-float attributes:
// position with size, then colour.
constexpr size_t kBillboardFloats = 8;  // position xyz, size, colour rgba

// The frame's instance records. Grows without clearing what it hands out (every record handed
// out is written before it is drawn) and keeps its capacity, so a steady frame allocates nothing
// and a large batch is written once, by its producer.
class InstanceStore {
public:
    size_t Size() const { return _size; }
    const InstanceRecord* Data() const { return _data.get(); }
    // Room for `n` more records after the current ones; the size grows by `n`.
    InstanceRecord* Append(size_t n) {
        if (_size + n > _capacity) Grow(_size + n);
        // Taken after Grow, which moves the records to a new array. For the same reason a pointer
        // from an earlier Append must not be used once a later one may have grown the store.
        InstanceRecord* out = _data.get() + _size;
        _size += n;
        return out;
    }
    // Can lower the size but not raise it. The records past the new end stay in memory and are
    // overwritten by the next Append.
    void Shrink(size_t size) { _size = std::min(_size, size); }
    void Clear() { _size = 0; }

private:
    void Grow(size_t needed) {
        // At least doubles, so repeated small appends do not copy the records each time. With
        // capacity 1000 and 900 used, asking for 200 more needs 1100 and gives 2000; asking for
        // 5000 more needs 5900 and gives 5900.
        const size_t capacity = std::max(needed, _capacity * 2);
        // Growth is rare (the capacity stays), so the records' constructors cost nothing per frame.
        std::unique_ptr<InstanceRecord[]> data(new InstanceRecord[capacity]);
        // Copies the used part alone. On the first growth there is no old array, and the size test
        // keeps memcpy away from a null source.
        if (_size) std::memcpy(data.get(), _data.get(), _size * sizeof(InstanceRecord));
        _data = std::move(data);
        _capacity = capacity;
    }
    std::unique_ptr<InstanceRecord[]> _data;
    size_t _size = 0, _capacity = 0;
};

// Each program with its uniform locations, looked up once when the program is built.
struct MeshProgram {  // per-object and instanced meshes share one fragment stage
    GLuint id = 0;
    GLint viewProj = -1, model = -1, normalMatrix = -1, scale = -1;
    GLint color = -1, useVertexColor = -1, lit = -1, lightDir = -1, lightColor = -1, ambient = -1;
    GLint sizeVariety = -1, shadeVariety = -1;                            // instanced only
    GLint eye = -1, skip = -1, boxLow = -1, boxHigh = -1, boxColor = -1;  // boxes only
};
struct GradientProgram {
    GLuint id = 0;
    GLint top = -1, bottom = -1, flip = -1;
};
struct BillboardProgram {
    GLuint id = 0;
    GLint viewProj = -1, right = -1, up = -1, texture = -1, hasTexture = -1;
};
struct UiProgram {
    GLuint id = 0;
    GLint targetSize = -1, flipY = -1, texture = -1;
};

// An id of 0 means that the program does not exist. DetachContext and a failed AttachContext reset
// the whole struct, so no id outlives its context.
struct Programs {
    MeshProgram mesh, instanced;
    MeshProgram box;  // 0 where it did not build: boxes are then drawn as any instanced mesh
    GradientProgram gradient;
    BillboardProgram billboard;
    UiProgram ui;
};

// The defaults apply when the scene has no enabled light. The default direction is not of unit
// length; CurrentLight normalises it before use.
struct LightParams {
    Vec3 direction{-0.3f, -1.0f, -0.5f};
    Vec3 color{1, 1, 1};
    Vec3 ambient{0.35f, 0.35f, 0.4f};
};

}  // namespace

struct Renderer::Impl {
    // True from a successful AttachContext until DetachContext. Handles, materials and submissions
    // work without a context, so methods that may run before then test this flag ahead of their GL
    // calls.
    bool context = false;
    // WebGL 2 (the browser's OpenGL ES 3.0) has no texture swizzle and no blocking fence wait:
    // one-channel textures are uploaded as white RGBA, and frames are paced by the browser.
    bool webgl = false;
    GLsync frameFence = nullptr;  // end of the last presented frame
    // Raised at the start of a rendered frame, before any pass, so 0 is left free to mean "never
    // drawn" in TextureEntry::lastDrawnFrame.
    uint64_t frameIndex = 0;      // frames rendered, counted from 1
    Programs programs;
    GLuint emptyVao = 0;  // for buffer-less draws (gradient, billboards)
    GLuint instanceBuffer = 0, billboardBuffer = 0;
    // Box batches: the records of one draw (the uniform block's size), the block offset's
    // alignment in records, and the element buffer of one draw's faces (in boxVao).
    size_t boxRecords = 0, boxAlign = 1;
    GLuint boxVao = 0, boxIndices = 0;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    GLuint whiteTexture = 0;

    std::vector<MeshEntry> meshes;  // handle = index + 1
    // Makes registering the same mesh data twice return the same handle. Identity is the address,
    // not the contents: two equal meshes in separate objects get two handles.
    std::unordered_map<const MeshData*, MeshHandle> meshByData;
    std::vector<Material> materials;
    std::vector<TextureEntry> textures;

    std::vector<InstanceBatch> instanceBatches;
    InstanceStore instances;
    size_t reservedFirst = 0, reservedCount = 0;  // the batch of ReserveInstances, if any
    // True between ReserveInstances and CommitInstances. While it is set, the last entry of
    // instanceBatches is the reserved batch, which CommitInstances depends on.
    bool reserved = false;
    std::vector<BillboardBatch> billboardBatches;
    std::vector<float> billboardData;
    bool uploaded = false;  // this frame's batches are on the GPU

    std::vector<std::pair<HookId, CameraHook>> cameraHooks;
    std::vector<std::pair<HookId, OverlayHook>> overlayHooks;
    // One counter for both hook lists, so an id is unique across them and RemoveHook needs no hint
    // about which list it belongs to.
    HookId nextHook = 1;

    // The pass being drawn (valid inside RenderFrame).
    bool passToTexture = false;
    // Also the size DrawUiList falls back to when the frame it is given carries none.
    int passWidth = 0, passHeight = 0;
};

namespace {

// Needs the context current. Clearing the names afterwards makes a second call harmless and lets
// EnsureGpu upload the mesh afresh.
void ReleaseMesh(GpuMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    m = {};
}

// Interleaved position, normal, colour as the mesh programs read them.
void UploadMesh(const MeshData& data, GpuMesh& gpu) {
    const size_t n = data.positions.size();
    // Normals and colours count only when there is exactly one per position. Otherwise the
    // vertices get an upward normal or white, so the buffer has the same layout for every mesh.
    const bool normals = data.normals.size() == n, colors = data.colors.size() == n;
    std::vector<float> v;
    v.reserve(n * 10);
    for (size_t i = 0; i < n; ++i) {
        Vec3 p = data.positions[i], nn = normals ? data.normals[i] : Vec3{0, 1, 0};
        Color c = colors ? data.colors[i] : Color::White();
        v.insert(v.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z, c.r, c.g, c.b, c.a});
    }
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                 GL_STATIC_DRAW);
    // Ten floats make 40 bytes per vertex: position at byte 0, normal at 12, colour at 24. The
    // offsets below, the insert above and this stride must change together.
    const GLsizei stride = 10 * sizeof(float);
    glEnableVertexAttribArray(Gl::kPosition);
    glVertexAttribPointer(Gl::kPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(Gl::kNormal);
    glVertexAttribPointer(Gl::kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(Gl::kColor);
    glVertexAttribPointer(Gl::kColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(6 * sizeof(float)));
    // The element buffer binding is part of the vertex array's state, so it has to happen while
    // the mesh's vertex array is bound; drawing then needs to bind the vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    // Unbound so that a later element buffer binding does not replace the one recorded in this
    // mesh's vertex array.
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(data.indices.size());
    gpu.hasColors = colors;
}

// ---- programs ------------------------------------------------------------------------------

MeshProgram LocateMesh(GLuint id) {
    // A uniform the program does not have gives -1, and the glUniform calls ignore location -1.
    // That lets one struct serve the per-object, instanced and box programs although each uses a
    // different part of it.
    auto loc = [id](const char* name) { return glGetUniformLocation(id, name); };
    MeshProgram p;
    p.id = id;
    p.viewProj = loc("uViewProj");
    p.model = loc("uModel");
    p.normalMatrix = loc("uNormalMatrix");
    p.scale = loc("uScale");
    p.color = loc("uColor");
    p.useVertexColor = loc("uUseVertexColor");
    p.lit = loc("uLit");
    p.lightDir = loc("uLightDir");
    p.lightColor = loc("uLightColor");
    p.ambient = loc("uAmbient");
    p.sizeVariety = loc("uSizeVariety");
    p.shadeVariety = loc("uShadeVariety");
    p.eye = loc("uEye");
    p.skip = loc("uSkip");
    p.boxLow = loc("uBoxLow");
    p.boxHigh = loc("uBoxHigh");
    p.boxColor = loc("uBoxColor");
    return p;
}

// Filled by position, so the lookups must stay in the order of the struct's fields. The billboard
// and UI versions below work the same way.
GradientProgram LocateGradient(GLuint id) {
    return {id, glGetUniformLocation(id, "uTop"), glGetUniformLocation(id, "uBottom"),
            glGetUniformLocation(id, "uFlip")};
}

BillboardProgram LocateBillboard(GLuint id) {
    return {id,
            glGetUniformLocation(id, "uViewProj"),
            glGetUniformLocation(id, "uRight"),
            glGetUniformLocation(id, "uUp"),
            glGetUniformLocation(id, "uTexture"),
            glGetUniformLocation(id, "uHasTexture")};
}

UiProgram LocateUi(GLuint id) {
    return {id, glGetUniformLocation(id, "uTargetSize"), glGetUniformLocation(id, "uFlipY"),
            glGetUniformLocation(id, "uTexture")};
}

// Sent untransposed, so GL takes each run of four floats in the matrix as one column.
void SetMat4(GLint location, const Mat4& m) {
    glUniformMatrix4fv(location, 1, GL_FALSE, m.m);
}

// Like the other uniform helpers here, this writes to the program in use, so glUseProgram has to
// come first.
void SetColor(GLint location, Color c) {
    glUniform4f(location, c.r, c.g, c.b, c.a);
}

void SetVec3(GLint location, Vec3 v) {
    glUniform3f(location, v.x, v.y, v.z);
}

// Read once per frame by RenderFrame, so all cameras of a frame share the same light.
LightParams CurrentLight() {
    LightParams p;
    if (Light* l = Light::Current()) {
        p.direction = l->Direction();
        // Intensity scales the direct light but not the ambient term, so an intensity of 0 still
        // leaves objects lit by the ambient colour.
        p.color = Vec3{l->color.r, l->color.g, l->color.b} * l->intensity;
        p.ambient = {l->ambient.r, l->ambient.g, l->ambient.b};
    }
    // Applies to the default as well: (-0.3, -1, -0.5) has length of about 1.16 and becomes
    // roughly (-0.26, -0.86, -0.43).
    p.direction = p.direction.Normalized();
    return p;
}

// Sets culling, blending and depth writes outright in both directions, so a draw does not depend
// on what the previous material left behind. The reversed depth test of onlyOverNearer is not
// handled here; DrawRenderer switches it around its own draw.
void ApplyMaterialState(const Material& m) {
    if (m.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    if (m.transparent) {
        glEnable(GL_BLEND);
        // Alpha is blended with a source factor of one so that the target collects coverage. A
        // surface of alpha 0.5 over an empty texel leaves alpha 0.5; with the colour's factor it
        // would leave 0.25, and a render texture shown in the UI would look too thin.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

// The program `p` must already be in use. The locations come from `p`, but GL writes uniforms to
// the current program.
void SetMaterialUniforms(const MeshProgram& p, const Material& m, const LightParams& light) {
    SetColor(p.color, m.color);
    glUniform1f(p.useVertexColor, m.vertexColors ? 1.0f : 0.0f);
    glUniform1f(p.lit, m.lit ? 1.0f : 0.0f);
    if (p.sizeVariety >= 0) glUniform1f(p.sizeVariety, m.sizeVariety ? 1.0f : 0.0f);
    if (p.shadeVariety >= 0) glUniform1f(p.shadeVariety, m.shadeVariety ? 1.0f : 0.0f);
    SetVec3(p.lightDir, light.direction);
    SetVec3(p.lightColor, light.color);
    SetVec3(p.ambient, light.ambient);
}

// The one check behind every handle the renderer is given. 0 is "none" and answers null without
// a word; a handle past the end of its table is the caller's fault: logged with the caller's
// file and line, and answered with null, which every caller treats as "nothing to do". The call
// site comes from the compiler's builtins: clang 14 with this standard library has no
// std::source_location.
template <class Table>
auto CheckedLookup(Table& table, uint32_t handle, const char* kind,
                   const char* file = __builtin_FILE(), int line = __builtin_LINE())
    -> decltype(&table[0]) {
    if (handle == kNoHandle) return nullptr;
    if (handle > table.size()) {
        Log::Error(std::string("Renderer: unknown ") + kind + " handle " + std::to_string(handle) +
                   " (" + file + ":" + std::to_string(line) + ")");
        return nullptr;
    }
    // Handles count from 1, so handle 3 is table[2]. The pointer is good until the table grows, so
    // use it before anything that may add an entry.
    return &table[handle - 1];
}

}  // namespace

// ---- tables and handles ------------------------------------------------------------------

Renderer& Renderer::Instance() {
    WASH_MAIN_THREAD_GUARD();
    // Never destroyed: render textures and meshes held by other singletons may be released at
    // exit after any function-local static would already be gone.
    static Renderer* renderer = new Renderer();
    return *renderer;
}

Renderer::Renderer() : _impl(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

// Just stored. The values feed glViewport for window passes and overlays and set the size of
// ReadPixels, so they must be drawable pixels and not logical window units.
void Renderer::SetWindowSize(int width, int height) {
    _windowWidth = width;
    _windowHeight = height;
}

// Makes no GL call, so meshes can be registered before there is a window; the upload happens at
// the first draw. A null mesh gives kNoHandle, which the draw code passes over silently.
MeshHandle Renderer::RegisterMesh(std::shared_ptr<const MeshData> mesh) {
    if (!mesh) return kNoHandle;
    if (auto it = _impl->meshByData.find(mesh.get()); it != _impl->meshByData.end())
        return it->second;
    // Has to run before the next line moves `mesh` away. The result is kept with the entry, so the
    // box test runs once per mesh and not per frame.
    std::optional<BoxForm> box = FindBoxForm(*mesh);
    _impl->meshes.push_back({std::move(mesh), {}, box});
    auto handle = static_cast<MeshHandle>(_impl->meshes.size());
    // The key is read back from the table because `mesh` was moved from and is null by now.
    _impl->meshByData[_impl->meshes.back().data.get()] = handle;
    return handle;
}

std::shared_ptr<const MeshData> Renderer::GetMeshData(MeshHandle mesh) const {
    const MeshEntry* entry = CheckedLookup(_impl->meshes, mesh, "mesh");
    return entry ? entry->data : nullptr;
}

// Adds a new entry on each call, even for equal materials, and entries are not removed. Create
// materials once and change them through SetMaterial, not once per frame.
MaterialHandle Renderer::CreateMaterial(const Material& material) {
    _impl->materials.push_back(material);
    return static_cast<MaterialHandle>(_impl->materials.size());
}

// Batches keep the handle and look the material up when they are drawn, so a change made after a
// submission still affects that submission in the coming frame.
void Renderer::SetMaterial(MaterialHandle handle, const Material& material) {
    if (Material* m = CheckedLookup(_impl->materials, handle, "material")) *m = material;
}

// Points into the material table, so a later CreateMaterial may invalidate it. Copy the material
// if it is needed for longer.
const Material* Renderer::GetMaterial(MaterialHandle handle) const {
    return CheckedLookup(_impl->materials, handle, "material");
}

// ---- submissions ---------------------------------------------------------------------------

void Renderer::SubmitInstances(MeshHandle mesh, MaterialHandle material, const Vec3* positions,
                               const Quat* rotations, size_t count, int layer, float scale) {
    // The copying form of ReserveInstances and CommitInstances, for callers that already hold
    // arrays. Null rotations give each instance the identity rotation.
    if (!positions) return;
    InstanceRecord* out = ReserveInstances(mesh, material, count, layer, scale);
    // Null means that nothing was reserved, so there is nothing to commit either.
    if (!out) return;
    for (size_t i = 0; i < count; ++i)
        out[i] = {positions[i], rotations ? rotations[i] : Quat::Identity()};
    CommitInstances(count);
}

// Hands out room for up to maxCount records, which the caller fills in place and then closes with
// CommitInstances, giving the number really written. The memory may still hold an earlier frame's
// records, so each committed record must be written. A null result needs no commit. The pointer
// must not be kept past the commit, since the next reservation may move the store.
InstanceRecord* Renderer::ReserveInstances(MeshHandle mesh, MaterialHandle material,
                                           size_t maxCount, int layer, float scale) {
    Impl& im = *_impl;
    assert(!im.reserved && "CommitInstances must follow ReserveInstances");
    if (maxCount == 0 || !GetMeshData(mesh)) return nullptr;
    im.reservedFirst = im.instances.Size();
    im.reservedCount = maxCount;
    im.reserved = true;
    InstanceRecord* out = im.instances.Append(maxCount);
    // The count stays 0 until the commit, and drawing skips empty batches, so an unfinished
    // reservation shows nothing. The material handle is not checked here: at draw time an unknown
    // one is logged and default values are used.
    im.instanceBatches.push_back({mesh, material, layer, scale, im.reservedFirst, 0});
    im.uploaded = false;
    return out;
}

void Renderer::CommitInstances(size_t count) {
    Impl& im = *_impl;
    // A commit without an open reservation does nothing. This covers a second commit and one that
    // arrives after DiscardSubmissions.
    if (!im.reserved) return;
    count = std::min(count, im.reservedCount);
    // Gives back the unused tail so the next batch follows without a gap. With 40 records stored,
    // reserving 100 and committing 30 leaves the size at 70, and the next batch starts at 70.
    im.instances.Shrink(im.reservedFirst + count);
    im.instanceBatches.back().count = count;
    im.reserved = false;
}

// A view into the store and not a copy: it holds until the next reservation or until the
// submissions are discarded, which RenderFrame does at its end.
std::span<const InstanceRecord> Renderer::SubmittedInstances() const {
    return {_impl->instances.Data(), _impl->instances.Size()};
}

// Copies the data, so the caller's arrays may go away afterwards. Null sizes mean 0.1 for each
// billboard and null colours mean white; null positions or a count of 0 submit nothing.
void Renderer::SubmitBillboards(const Vec3* positions, const float* sizes, const Color* colors,
                                size_t count, int layer, TextureHandle texture, bool additive) {
    if (count == 0 || !positions) return;
    auto& data = _impl->billboardData;
    const size_t first = data.size() / kBillboardFloats;
    data.resize(data.size() + count * kBillboardFloats);
    // Computed after the resize, which may have moved the vector's storage.
    float* out = data.data() + first * kBillboardFloats;
    for (size_t i = 0; i < count; ++i, out += kBillboardFloats) {
        const Color c = colors ? colors[i] : Color::White();
        out[0] = positions[i].x, out[1] = positions[i].y, out[2] = positions[i].z;
        out[3] = sizes ? sizes[i] : 0.1f;
        out[4] = c.r, out[5] = c.g, out[6] = c.b, out[7] = c.a;
    }
    _impl->billboardBatches.push_back({layer, texture, additive, first, count});
    _impl->uploaded = false;
}

// Drops everything submitted but keeps the capacity for the next frame. Clearing `reserved` also
// cancels an open reservation, so the assertion in ReserveInstances holds again; the pointer from
// that reservation must not be written any more.
void Renderer::DiscardSubmissions() {
    _impl->instanceBatches.clear();
    _impl->instances.Clear();
    _impl->reserved = false;
    _impl->billboardBatches.clear();
    _impl->billboardData.clear();
    _impl->uploaded = false;
}

void Renderer::SetBackgroundGradient(Color top, Color bottom) {
    _gradientTop = top;
    _gradientBottom = bottom;
}

// ---- textures ------------------------------------------------------------------------------

namespace {

// One byte per pixel as white with that byte as alpha (where textures cannot be swizzled).
std::vector<uint8_t> WhiteWithAlpha(const uint8_t* alpha, size_t pixels) {
    // Everything starts at 255 and then just the fourth byte of each pixel is replaced: a coverage
    // byte of 128 becomes 255, 255, 255, 128.
    std::vector<uint8_t> rgba(pixels * 4, 255);
    for (size_t i = 0; i < pixels; ++i) rgba[i * 4 + 3] = alpha[i];
    return rgba;
}

void UploadTexture(TextureEntry& t, bool noSwizzle) {
    if (!t.gl) glGenTextures(1, &t.gl);
    glBindTexture(GL_TEXTURE_2D, t.gl);
    // The rows are tightly packed. With GL's default alignment of 4, a one-byte texture 5 pixels
    // wide would be read in steps of 8 bytes and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool alpha = t.info.format == TextureFormat::Alpha8;
    if (alpha && noSwizzle) {
        const std::vector<uint8_t> rgba = t.pending.empty()
                                              ? std::vector<uint8_t>()
                                              : WhiteWithAlpha(t.pending.data(), t.pending.size());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.info.width, t.info.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, rgba.empty() ? nullptr : rgba.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, t.info.width, t.info.height, 0,
                     alpha ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE,
                     t.pending.empty() ? nullptr : t.pending.data());
    }
    if (alpha && !noSwizzle) {
        // Sampled as white with the byte as alpha, so text tints like any sprite.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    }
    // These textures have a single level, while GL's default minifying filter expects mipmaps.
    // Without this setting the texture would be incomplete and would not show its picture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The GPU now holds the pixels, so the CPU copy is freed. The empty vector is also the sign
    // for UpdateTexture to write to GL directly.
    t.pending.clear();
    t.pending.shrink_to_fit();
}

}  // namespace

TextureHandle Renderer::CreateTexture(int width, int height, TextureFormat format,
                                      const uint8_t* pixels) {
    // The upper limit also keeps the byte count in range: 16384 * 16384 * 4 is 1 GiB, which fits a
    // 32-bit size_t.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        Log::Error("Texture size out of range: " + std::to_string(width) + "x" +
                   std::to_string(height));
        return kNoHandle;
    }
    TextureEntry t;
    t.info = {width, height, format};
    t.alive = true;
    // `pixels` must hold this many bytes, without padding between rows: a 100x50 texture takes
    // 5000 bytes as Alpha8 and 20000 as RGBA8.
    const size_t bytes =
        static_cast<size_t>(width) * height * (format == TextureFormat::Alpha8 ? 1 : 4);
    if (pixels)
        t.pending.assign(pixels, pixels + bytes);
    else
        t.pending.assign(bytes, 0);
    // With a context the pixels go up at once. Without one they wait in `pending`, and
    // AttachContext uploads them.
    if (_impl->context) UploadTexture(t, _impl->webgl);
    _impl->textures.push_back(std::move(t));
    return static_cast<TextureHandle>(_impl->textures.size());
}

TextureHandle Renderer::CreateTextureFromPng(const uint8_t* bytes, size_t size,
                                             const std::string& nameForLog) {
    int w = 0, h = 0, channels = 0;
    // The decoder takes the length as an int, so a larger size cannot be passed on.
    if (!bytes || size == 0 || size > 0x7FFFFFFF) {
        Log::Error("Image " + nameForLog + ": no data");
        return kNoHandle;
    }
    // The last argument asks for four channels whatever the image has, which matches the RGBA8
    // texture made below; `channels` receives the image's own count and is not used.
    stbi_uc* pixels = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
    if (!pixels) {
        Log::Error("Image " + nameForLog + " cannot be decoded: " + stbi_failure_reason());
        return kNoHandle;
    }
    // CreateTexture copies the pixels, so the decoder's buffer can be freed right after it,
    // whether or not a handle came back.
    TextureHandle handle = CreateTexture(w, h, TextureFormat::RGBA8, pixels);
    stbi_image_free(pixels);
    return handle;
}

// Replaces a rectangle of a texture from tightly packed pixels in the texture's own format. It
// returns false and changes nothing when the rectangle is empty or reaches outside the texture,
// when the texture is destroyed or unknown, or when it belongs to a RenderTexture, whose contents
// come from its camera.
bool Renderer::UpdateTexture(TextureHandle texture, int x, int y, int width, int height,
                             const uint8_t* pixels) {
    TextureEntry* entry = CheckedLookup(_impl->textures, texture, "texture");
    if (!entry) return false;
    TextureEntry& t = *entry;
    if (!t.alive || t.renderTarget || !pixels || x < 0 || y < 0 || width <= 0 || height <= 0 ||
        x + width > t.info.width || y + height > t.info.height)
        return false;
    const int bpp = t.info.format == TextureFormat::Alpha8 ? 1 : 4;
    // Still waiting for a context: the rectangle is patched into the waiting copy, row by row, and
    // goes up with it later.
    if (!t.pending.empty()) {
        // The target rows are as wide as the texture, the source rows as wide as the rectangle. In
        // an Alpha8 texture 64 wide, a patch at x = 10, y = 2 starts at byte 2 * 64 + 10 = 138.
        for (int row = 0; row < height; ++row)
            std::memcpy(t.pending.data() + (static_cast<size_t>(y + row) * t.info.width + x) * bpp,
                        pixels + static_cast<size_t>(row) * width * bpp,
                        static_cast<size_t>(width) * bpp);
        return true;
    }
    glBindTexture(GL_TEXTURE_2D, t.gl);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // UploadTexture stored such a texture as RGBA, so the update has to be widened to the same
    // form.
    if (bpp == 1 && _impl->webgl) {
        const std::vector<uint8_t> rgba =
            WhiteWithAlpha(pixels, static_cast<size_t>(width) * height);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                        rgba.data());
        return true;
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, bpp == 1 ? GL_RED : GL_RGBA,
                    GL_UNSIGNED_BYTE, pixels);
    return true;
}

// A destroyed or unknown texture answers with size 0x0, which callers can test for.
TextureInfo Renderer::GetTextureInfo(TextureHandle texture) const {
    const TextureEntry* t = CheckedLookup(_impl->textures, texture, "texture");
    return t && t->alive ? t->info : TextureInfo{};
}

// Empties the entry but leaves its slot in the table. Handles are positions, so erasing the slot
// would shift the handles of all later textures. Destroying the same handle twice does nothing
// more.
void Renderer::DestroyTexture(TextureHandle texture) {
    TextureEntry* t = CheckedLookup(_impl->textures, texture, "texture");
    if (!t) return;
    if (t->gl && _impl->context) glDeleteTextures(1, &t->gl);
    *t = {};
}

// RenderTexture lives here: its GPU objects are the renderer's business.

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, int depthBits) {
    // Sizes outside 1 to 8192 are clamped without a message, so Width and Height may differ from
    // what was asked for.
    width = std::clamp(width, 1, 8192);
    height = std::clamp(height, 1, 8192);
    // Examples: -1 gives 0, 8 gives 16, 20 gives 24 and 32 also gives 24.
    depthBits = depthBits <= 0 ? 0 : (depthBits <= 16 ? 16 : 24);
    // The constructor is private, which std::make_shared could not reach.
    return std::shared_ptr<RenderTexture>(new RenderTexture(width, height, depthBits));
}

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : _width(width), _height(height), _depthBits(depthBits) {}

// May run during program exit, which works because the renderer is not destroyed. The framebuffer
// and depth buffer are deleted here, while the colour texture goes through DestroyTexture so that
// its table entry is cleared too.
RenderTexture::~RenderTexture() {
    Renderer& r = Renderer::Instance();
    if (r._impl->context) {
        if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
        if (_depthBuffer) glDeleteRenderbuffers(1, &_depthBuffer);
    }
    if (_color != kNoHandle) r.DestroyTexture(_color);
}

TextureHandle RenderTexture::ColorTexture() {
    Renderer& r = Renderer::Instance();
    // Made once, on the first call with a context. Before that the result is kNoHandle, so callers
    // should ask again later and not store it.
    if (_color != kNoHandle || !r.HasContext()) return _color;
    _color = r.CreateTexture(_width, _height, TextureFormat::RGBA8, nullptr);
    if (_color == kNoHandle) return kNoHandle;
    TextureEntry* target = CheckedLookup(r._impl->textures, _color, "texture");
    // Makes UpdateTexture refuse this texture.
    target->renderTarget = true;
    GLuint tex = target->gl;
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    if (_depthBits > 0) {
        glGenRenderbuffers(1, &_depthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, _depthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER,
                              _depthBits == 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24,
                              _width, _height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  _depthBuffer);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("Render texture " + std::to_string(_width) + "x" + std::to_string(_height) +
                   " is incomplete on this GPU");
    // Leaves the window's framebuffer bound, whatever was bound before. BeginCameraPass therefore
    // calls this method before it binds its own target.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return _color;
}

// ---- context -------------------------------------------------------------------------------

namespace {

// The box program with a uniform block as large as the GPU allows (up to 64 KiB: 2048
// records), and the element buffer of one draw: per record the six triangles round its first
// of 7 vertices (Gl::BoxVertexSource).
// Without it (it did not build) every box batch takes the instanced path.
void SetUpBoxes(Renderer::Impl& im) {
    GLint blockBytes = 0, align = 0;
    glGetIntegerv(GL_MAX_UNIFORM_BLOCK_SIZE, &blockBytes);
    glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &align);
    // A record is 32 bytes. A 64 KiB block gives 2048 records and a 16 KiB block, the least OpenGL
    // ES 3.0 allows, gives 512.
    const size_t records =
        std::min<size_t>(size_t(std::max(blockBytes, 0)), 65536) / sizeof(InstanceRecord);
    // The offset alignment in whole records, rounded up: 256 bytes give 8 records, and 16 bytes
    // give 1, because a draw cannot start inside a record.
    const size_t alignRecords =
        (std::max<size_t>(size_t(std::max(align, 1)), sizeof(InstanceRecord)) +
         sizeof(InstanceRecord) - 1) /
        sizeof(InstanceRecord);
    // A block offset rounds down by up to alignRecords - 1 records: a draw keeps room for them.
    if (records < 2 * alignRecords) return;
    MeshProgram box = LocateMesh(
        Gl::BuildProgram("box", Gl::BoxVertexSource(int(records)), Gl::BoxFragmentSource()));
    if (!box.id) return;
    const GLuint block = glGetUniformBlockIndex(box.id, "Instances");
    if (block == GL_INVALID_INDEX) {
        glDeleteProgram(box.id);
        return;
    }
    // Binding point 0 is the one DrawBoxBatch attaches the instance buffer to.
    glUniformBlockBinding(box.id, block, 0);
    im.programs.box = box;
    im.boxRecords = records;
    im.boxAlign = alignRecords;
    // 16-bit indices are enough: 2048 records of 7 vertices use numbers up to 14335.
    std::vector<uint16_t> indices;
    indices.reserve(records * 18);
    for (size_t r = 0; r < records; ++r)
        for (uint16_t t = 0; t < 6; ++t) {
            const auto v = static_cast<uint16_t>(r * 7);
            // A closed fan round vertex v. For record 1, v is 7 and the triangles run (7,8,9),
            // (7,9,10) and so on to (7,13,8); the remainder brings the last one back to the first
            // rim vertex.
            indices.insert(indices.end(), {v, uint16_t(v + 1 + t), uint16_t(v + 1 + (t + 1) % 6)});
        }
    glGenVertexArrays(1, &im.boxVao);
    glGenBuffers(1, &im.boxIndices);
    // No vertex attributes are set up in this vertex array. The box program has the vertex number
    // and the uniform block to work from.
    glBindVertexArray(im.boxVao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, im.boxIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
}

// Does not delete the box program; both callers do that along with the others. Setting boxRecords
// to 0 also stops UploadSubmissions from padding the instance buffer.
void ReleaseBoxes(Renderer::Impl& im) {
    if (im.boxVao) glDeleteVertexArrays(1, &im.boxVao);
    if (im.boxIndices) glDeleteBuffers(1, &im.boxIndices);
    im.boxVao = im.boxIndices = 0;
    im.boxRecords = 0;
    im.boxAlign = 1;
}

}  // namespace

// Builds all GL objects that do not belong to a single mesh or texture. The GL context must be
// current on the calling thread. Calling it again while attached does nothing and returns true.
bool Renderer::AttachContext() {
    if (_impl->context) return true;
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    _impl->webgl = version != nullptr && std::strstr(version, "WebGL") != nullptr;
    Programs& p = _impl->programs;
    p.mesh =
        LocateMesh(Gl::BuildProgram("mesh", Gl::MeshVertexSource(false), Gl::MeshFragmentSource()));
    p.instanced = LocateMesh(
        Gl::BuildProgram("instanced", Gl::MeshVertexSource(true), Gl::MeshFragmentSource()));
    p.gradient = LocateGradient(
        Gl::BuildProgram("gradient", Gl::GradientVertexSource(), Gl::GradientFragmentSource()));
    p.billboard = LocateBillboard(
        Gl::BuildProgram("billboard", Gl::BillboardVertexSource(), Gl::BillboardFragmentSource()));
    p.ui = LocateUi(Gl::BuildProgram("ui", Gl::UiVertexSource(), Gl::UiFragmentSource()));
    SetUpBoxes(*_impl);
    // These five programs are required and the box program is not. On failure all that were built
    // are deleted and the renderer stays detached, so a later attach starts from the beginning.
    if (!p.mesh.id || !p.instanced.id || !p.gradient.id || !p.billboard.id || !p.ui.id) {
        for (GLuint prog :
             {p.mesh.id, p.instanced.id, p.box.id, p.gradient.id, p.billboard.id, p.ui.id})
            if (prog) glDeleteProgram(prog);
        ReleaseBoxes(*_impl);
        p = {};
        return false;
    }

    glGenVertexArrays(1, &_impl->emptyVao);
    glGenBuffers(1, &_impl->instanceBuffer);
    glGenBuffers(1, &_impl->billboardBuffer);
    glGenVertexArrays(1, &_impl->uiVao);
    glGenBuffers(1, &_impl->uiVbo);
    glGenBuffers(1, &_impl->uiIbo);
    // The attribute pointers remember the buffer bound when they are set. DrawUiList can therefore
    // refill uiVbo and bind this vertex array without describing the layout again.
    glBindVertexArray(_impl->uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, _impl->uiVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    // Four normalised bytes, so 255 reaches the shader as 1.0. They are read in memory order, R
    // first, which is the order UiVertex::rgba is packed for.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, rgba)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _impl->uiIbo);
    glBindVertexArray(0);

    // Stands in where a draw has no texture: sampling white leaves the vertex colour unchanged, so
    // the UI program needs no untextured variant.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_impl->whiteTexture);
    glBindTexture(GL_TEXTURE_2D, _impl->whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    _impl->context = true;
    // Uploads the textures created before the context. Meshes are left to EnsureGpu, which uploads
    // each at its first draw.
    for (TextureEntry& t : _impl->textures)
        if (t.alive && !t.gl) UploadTexture(t, _impl->webgl);
    return true;
}

// Must run while the context is still current, since it deletes GL objects. Handles, materials,
// mesh data and hooks survive, so after another AttachContext the same handles can be drawn again.
void Renderer::DetachContext() {
    if (!_impl->context) return;
    if (_impl->frameFence) {
        glDeleteSync(_impl->frameFence);
        _impl->frameFence = nullptr;
    }
    for (MeshEntry& m : _impl->meshes) ReleaseMesh(m.gpu);
    for (TextureEntry& t : _impl->textures) {
        if (t.gl) glDeleteTextures(1, &t.gl);
        t.gl = 0;
        // Textures made while attached lose their pixels with the context; those keep a size
        // and come back empty on the next attach.
        if (t.alive && t.pending.empty())
            t.pending.assign(static_cast<size_t>(t.info.width) * t.info.height *
                                 (t.info.format == TextureFormat::Alpha8 ? 1 : 4),
                             0);
    }
    Programs& p = _impl->programs;
    for (GLuint prog :
         {p.mesh.id, p.instanced.id, p.box.id, p.gradient.id, p.billboard.id, p.ui.id})
        if (prog) glDeleteProgram(prog);
    ReleaseBoxes(*_impl);
    p = {};
    glDeleteVertexArrays(1, &_impl->emptyVao);
    glDeleteVertexArrays(1, &_impl->uiVao);
    GLuint buffers[] = {_impl->instanceBuffer, _impl->billboardBuffer, _impl->uiVbo, _impl->uiIbo};
    glDeleteBuffers(4, buffers);
    glDeleteTextures(1, &_impl->whiteTexture);
    _impl->emptyVao = _impl->uiVao = 0;
    _impl->instanceBuffer = _impl->billboardBuffer = _impl->uiVbo = _impl->uiIbo = 0;
    _impl->whiteTexture = 0;
    _impl->context = false;
}

bool Renderer::HasContext() const {
    return _impl->context;
}

// ---- hooks ---------------------------------------------------------------------------------

Renderer::HookId Renderer::AddCameraHook(CameraHook hook) {
    // Hooks are kept, and called, in the order they were added.
    HookId id = _impl->nextHook++;
    _impl->cameraHooks.emplace_back(id, std::move(hook));
    return id;
}

Renderer::HookId Renderer::AddOverlayHook(OverlayHook hook) {
    HookId id = _impl->nextHook++;
    _impl->overlayHooks.emplace_back(id, std::move(hook));
    return id;
}

// An unknown id is ignored. The hook loops run over a copy of the list, so a hook removed by
// another one during that loop can still be called once more; what it captured has to live until
// the loop is over.
void Renderer::RemoveHook(HookId id) {
    std::erase_if(_impl->cameraHooks, [id](const auto& h) { return h.first == id; });
    std::erase_if(_impl->overlayHooks, [id](const auto& h) { return h.first == id; });
}

// ---- frame ---------------------------------------------------------------------------------

namespace {

// Uploads the mesh on first use, and again after the context was replaced, since ReleaseMesh
// zeroed the names. Null means that there is nothing to draw, as for an empty mesh.
GpuMesh* EnsureGpu(MeshEntry& entry) {
    if (!entry.gpu.vao && entry.data && !entry.data->Empty()) UploadMesh(*entry.data, entry.gpu);
    return entry.gpu.vao ? &entry.gpu : nullptr;
}

void BindMeshColors(const GpuMesh& gpu) {
    // Meshes without colours read a constant white.
    if (!gpu.hasColors) glVertexAttrib4f(Gl::kColor, 1, 1, 1, 1);
}

}  // namespace

// The passes of one camera, each in its own function, in the order they draw. They share the
// frame's camera matrices, the light and the stats.
struct Renderer::FramePass {
    // References alone: RenderFrame builds this on the stack for one pass, and it must not outlive
    // that pass. The methods are const but still write through `stats` and `im`.
    Impl& im;
    Renderer& renderer;
    const CameraFrame& frame;
    const LightParams& light;
    RenderStats& stats;

    // Clears as the camera says; the gradient is drawn instead of a colour clear.
    void Clear(Camera& cam) const {
        // glClear obeys the write masks, and transparent materials turn depth writes off. Without
        // this, the previous pass could leave the depth buffer uncleared.
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        switch (cam.clearFlags) {
            case CameraClearFlags::Gradient: {
                glClear(GL_DEPTH_BUFFER_BIT);
                // With the depth test off nothing is written to depth either, so the backdrop
                // leaves the cleared depth as it is and cannot hide the scene.
                glDisable(GL_DEPTH_TEST);
                glDisable(GL_BLEND);
                glDisable(GL_CULL_FACE);
                const GradientProgram& p = im.programs.gradient;
                glUseProgram(p.id);
                SetColor(p.top, renderer.GradientTop());
                SetColor(p.bottom, renderer.GradientBottom());
                // Texture passes are drawn upside down through the projection matrix. The gradient
                // does not use that matrix, so it has to be told to flip.
                glUniform1f(p.flip, frame.toTexture ? 1.0f : 0.0f);
                glBindVertexArray(im.emptyVao);
                glDrawArrays(GL_TRIANGLES, 0, 3);
                ++stats.drawCalls;
                break;
            }
            case CameraClearFlags::SolidColor:
                glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b,
                             cam.backgroundColor.a);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClearFlags::DepthOnly:
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClearFlags::Nothing:
                break;
        }
        // The state the mesh draws start from, whichever clear was chosen. GL_LEQUAL is also what
        // DrawRenderer goes back to after an onlyOverNearer material.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    }

    // One scene mesh with the per-object program (already in use).
    void DrawRenderer(MeshRenderer* r) const {
        // An object without a mesh filter, or with a filter that holds no mesh, is skipped
        // silently. RegisterMesh runs before the lookup, since it may grow the mesh table and move
        // the entries.
        auto* filter = r->gameObject()->GetComponent<MeshFilter>();
        MeshEntry* entry =
            filter ? CheckedLookup(im.meshes, renderer.RegisterMesh(filter->mesh), "mesh")
                   : nullptr;
        GpuMesh* gpu = entry ? EnsureGpu(*entry) : nullptr;
        if (!gpu) return;
        const MeshProgram& p = im.programs.mesh;
        const Mat4& model = r->transform()->LocalToWorldMatrix();
        // The inverse transpose keeps normals at right angles to the surface under uneven scale.
        // With scale (2, 1, 1), the tangent (1, 1, 0) becomes (2, 1, 0) and the normal (1, -1, 0)
        // becomes (0.5, -1, 0): their dot product is still 0.
        Mat4 nm = model.Inverse().Transposed();
        // The upper 3x3 part, which leaves out the fourth element of each column: 3, 7 and 11.
        float n3[9] = {nm.m[0], nm.m[1], nm.m[2], nm.m[4], nm.m[5],
                       nm.m[6], nm.m[8], nm.m[9], nm.m[10]};
        SetMat4(p.model, model);
        glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, n3);
        SetMaterialUniforms(p, r->material, light);
        ApplyMaterialState(r->material);
        if (r->material.onlyOverNearer) glDepthFunc(GL_GREATER);
        glBindVertexArray(gpu->vao);
        BindMeshColors(*gpu);
        glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
        // Put back at once, because ApplyMaterialState does not touch the depth function and the
        // next draw expects the usual test.
        if (r->material.onlyOverNearer) glDepthFunc(GL_LEQUAL);
        ++stats.drawCalls;
    }

    // Opaque scene meshes; returns the transparent ones with their squared distance to the eye.
    std::vector<std::pair<float, MeshRenderer*>> DrawOpaqueMeshes(Scene& scene, Camera& cam) const {
        std::vector<std::pair<float, MeshRenderer*>> transparent;
        glUseProgram(im.programs.mesh.id);
        SetMat4(im.programs.mesh.viewProj, frame.viewProjection);
        const Vec3 eye = cam.transform()->Position();
        for (MeshRenderer* r : CollectMeshRenderers(scene, cam.cullingMask)) {
            // Transparent meshes write no depth, so they are held back until the opaque meshes and
            // the instance batches have been drawn. The distance is measured to the object's
            // origin, not to its nearest surface; squared is enough for sorting.
            if (r->material.transparent)
                transparent.emplace_back((r->transform()->Position() - eye).SqrLength(), r);
            else
                DrawRenderer(r);
        }
        return transparent;
    }

    // The frame's instance batches on the camera's layers, one instanced draw each.
    void DrawInstanceBatches(uint32_t mask) const {
        const MeshProgram& p = im.programs.instanced;
        glUseProgram(p.id);
        SetMat4(p.viewProj, frame.viewProjection);
        // Used for batches submitted with material 0 or with an unknown handle.
        const Material defaultMaterial;
        for (const InstanceBatch& b : im.instanceBatches) {
            // An empty batch is one committed with 0 records or not committed at all.
            if (b.count == 0 || !MaskIncludes(mask, b.layer)) continue;
            MeshEntry* entry = CheckedLookup(im.meshes, b.mesh, "mesh");
            GpuMesh* gpu = entry ? EnsureGpu(*entry) : nullptr;
            if (!gpu) continue;
            const Material* mat = CheckedLookup(im.materials, b.material, "material");
            const Material& m = mat ? *mat : defaultMaterial;
            if (entry->box && DrawBoxBatch(b, *entry->box, m)) {
                // DrawBoxBatch switched programs, and the following batches expect the instanced
                // one. Its view-projection need not be set again, because uniforms stay with their
                // program.
                glUseProgram(p.id);
                continue;
            }
            SetMaterialUniforms(p, m, light);
            glUniform1f(p.scale, b.scale);
            ApplyMaterialState(m);
            glBindVertexArray(gpu->vao);
            BindMeshColors(*gpu);
            glBindBuffer(GL_ARRAY_BUFFER, im.instanceBuffer);
            const GLsizei stride = sizeof(InstanceRecord);
            // The batch's start goes into the attribute pointers, since OpenGL ES 3.0 has no base
            // instance for a draw: a batch starting at record 100 begins at byte 3200.
            const size_t base = b.first * sizeof(InstanceRecord);
            glEnableVertexAttribArray(Gl::kInstancePos);
            glVertexAttribPointer(
                Gl::kInstancePos, 3, GL_FLOAT, GL_FALSE, stride,
                reinterpret_cast<void*>(base + offsetof(InstanceRecord, position)));
            // A divisor of 1 moves this attribute on once per instance instead of once per vertex.
            glVertexAttribDivisor(Gl::kInstancePos, 1);
            glEnableVertexAttribArray(Gl::kInstanceRot);
            glVertexAttribPointer(
                Gl::kInstanceRot, 4, GL_FLOAT, GL_FALSE, stride,
                reinterpret_cast<void*>(base + offsetof(InstanceRecord, rotation)));
            glVertexAttribDivisor(Gl::kInstanceRot, 1);
            glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(b.count));
            // The per-object program reads no instance attributes; leave the VAO as it was.
            glDisableVertexAttribArray(Gl::kInstancePos);
            glDisableVertexAttribArray(Gl::kInstanceRot);
            ++stats.drawCalls;
            stats.instances += b.count;
        }
    }

    // A batch of a box mesh: three faces per instance, taken from the uniform block, in draws
    // of up to a block's records. False (nothing drawn) without the box program, for an
    // orthographic camera, whose faces turn by its direction rather than from an eye point, and
    // for a see-through double-sided box, whose far faces show through the near ones.
    bool DrawBoxBatch(const InstanceBatch& b, const BoxForm& box, const Material& m) const {
        const MeshProgram& p = im.programs.box;
        if (!p.id || !frame.camera || frame.camera->orthographic) return false;
        if (m.transparent && m.doubleSided) return false;
        glUseProgram(p.id);
        SetMat4(p.viewProj, frame.viewProjection);
        SetMaterialUniforms(p, m, light);
        glUniform1f(p.scale, b.scale);
        SetVec3(p.eye, frame.camera->transform()->Position());
        SetVec3(p.boxLow, box.low);
        SetVec3(p.boxHigh, box.high);
        // Passes the six face colours as 24 floats in a row, which relies on Color being four
        // packed floats with r first. The order is BoxForm's face slots, +X -X +Y -Y +Z -Z.
        glUniform4fv(p.boxColor, 6, &box.colors[0].r);
        ApplyMaterialState(m);
        // The faces drawn are those turned to the eye; the winding of the fan round the near
        // corner depends on which they are, so there is nothing for culling to do.
        glDisable(GL_CULL_FACE);
        glBindVertexArray(im.boxVao);
        // A draw may start up to boxAlign - 1 records into its block, so that many are kept free.
        // With 2048 records and an alignment of 8, a draw takes 2041.
        const size_t perDraw = im.boxRecords - (im.boxAlign - 1);
        for (size_t done = 0; done < b.count; done += perDraw) {
            const size_t first = b.first + done;
            // Rounds down to an offset GL accepts; uSkip then carries the difference. A batch of
            // 3000 from record 5, with alignment 8, first binds from 0 with skip 5 and draws 2041
            // boxes, ending at record 2045 of 2048. The second draw begins at record 2046, binds
            // from 2040 with skip 6 and draws the remaining 959.
            const size_t start = first / im.boxAlign * im.boxAlign;
            glBindBufferRange(GL_UNIFORM_BUFFER, 0, im.instanceBuffer,
                              static_cast<GLintptr>(start * sizeof(InstanceRecord)),
                              static_cast<GLsizeiptr>(im.boxRecords * sizeof(InstanceRecord)));
            glUniform1i(p.skip, static_cast<GLint>(first - start));
            const size_t n = std::min(perDraw, b.count - done);
            // Eighteen indices per box, three faces of two triangles. The index buffer numbers the
            // records from 0 in each draw, which is why the position within the batch travels in
            // the block offset and uSkip.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 18), GL_UNSIGNED_SHORT, nullptr);
            ++stats.drawCalls;
        }
        glBindBufferBase(GL_UNIFORM_BUFFER, 0, 0);
        stats.instances += b.count;
        return true;
    }

    // Transparent scene meshes, far to near.
    void DrawTransparentMeshes(std::vector<std::pair<float, MeshRenderer*>>& transparent) const {
        if (transparent.empty()) return;
        // A stable sort keeps scene order among meshes at equal distance, so they do not swap
        // places from frame to frame.
        std::stable_sort(transparent.begin(), transparent.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        // Needed again, because the instance batches in between left another program in use.
        glUseProgram(im.programs.mesh.id);
        SetMat4(im.programs.mesh.viewProj, frame.viewProjection);
        for (auto& [dist, r] : transparent) DrawRenderer(r);
    }

    // Billboards: blended, depth-tested, no depth writes.
    void DrawBillboards(Camera& cam) const {
        if (im.billboardBatches.empty()) return;
        const BillboardProgram& p = im.programs.billboard;
        glUseProgram(p.id);
        SetMat4(p.viewProj, frame.viewProjection);
        const Quat rot = cam.transform()->Rotation();
        // The camera's own right and up directions in world space; quads spread along them face
        // the camera's view plane however it is turned.
        SetVec3(p.right, rot * Vec3::Right());
        SetVec3(p.up, rot * Vec3::Up());
        glUniform1i(p.texture, 0);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glBindVertexArray(im.emptyVao);
        glBindBuffer(GL_ARRAY_BUFFER, im.billboardBuffer);
        for (const BillboardBatch& b : im.billboardBatches) {
            if (!MaskIncludes(cam.cullingMask, b.layer)) continue;
            const TextureEntry* t = CheckedLookup(im.textures, b.texture, "texture");
            // A missing, destroyed or not yet uploaded texture gives 0, and the batch is then
            // drawn untextured with the white texture bound.
            const GLuint tex = t ? t->gl : 0;
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, tex ? tex : im.whiteTexture);
            glUniform1f(p.hasTexture, tex ? 1.0f : 0.0f);
            if (b.additive)
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                    GL_ONE_MINUS_SRC_ALPHA);
            const GLsizei stride = kBillboardFloats * sizeof(float);
            const size_t base = b.first * kBillboardFloats * sizeof(float);
            glEnableVertexAttribArray(Gl::kInstancePos);
            // The two instance attribute slots are reused with another meaning here: the first
            // holds position and size, the second, which carries the rotation for meshes, holds
            // the colour.
            glVertexAttribPointer(Gl::kInstancePos, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(base));
            glVertexAttribDivisor(Gl::kInstancePos, 1);
            glEnableVertexAttribArray(Gl::kInstanceRot);
            glVertexAttribPointer(Gl::kInstanceRot, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(base + 4 * sizeof(float)));
            glVertexAttribDivisor(Gl::kInstanceRot, 1);
            // Six vertices per billboard, two triangles, with no vertex data of their own. Batches
            // and the billboards in them are drawn in submission order without depth sorting.
            glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(b.count));
            ++stats.drawCalls;
            stats.billboards += b.count;
        }
        // The gradient draws with this same vertex array and expects no attribute arrays to be
        // enabled.
        glDisableVertexAttribArray(Gl::kInstancePos);
        glDisableVertexAttribArray(Gl::kInstanceRot);
        glDepthMask(GL_TRUE);
    }

    // The UI and anything else that draws with this camera.
    void RunCameraHooks(Camera& cam) const {
        auto hooks = im.cameraHooks;  // a hook may add or remove hooks
        for (auto& [id, hook] : hooks) hook(cam, frame);
    }
};

void Renderer::UploadSubmissions() {
    // One upload of every batch of the frame; each camera then draws from the same buffers.
    Impl& im = *_impl;
    glBindBuffer(GL_ARRAY_BUFFER, im.instanceBuffer);
    const size_t bytes = im.instances.Size() * sizeof(InstanceRecord);
    // Without the box program nothing binds this buffer as a uniform block, so the records' own
    // size is enough.
    if (im.boxRecords == 0 || bytes == 0) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes),
                     bytes ? im.instances.Data() : nullptr, GL_STREAM_DRAW);
    } else {
        // A box draw binds a whole uniform block's worth from its first record on: the buffer
        // runs that far past the last record.
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(bytes + im.boxRecords * sizeof(InstanceRecord)),
                     nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), im.instances.Data());
    }
    glBindBuffer(GL_ARRAY_BUFFER, im.billboardBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(im.billboardData.size() * sizeof(float)),
                 im.billboardData.empty() ? nullptr : im.billboardData.data(), GL_STREAM_DRAW);
}

// Decides whether the camera draws this frame, then sets the target, the viewport and the winding
// and fills `frame`. On false nothing was bound for the pass and `frame` is left unfilled, so the
// caller must skip the camera.
bool Renderer::BeginCameraPass(const CameraPass& pass, CameraFrame& frame) {
    Impl& im = *_impl;
    Camera& cam = *pass.camera;
    int w = _windowWidth, h = _windowHeight;
    GLuint fbo = 0;
    if (pass.toTexture) {
        RenderTexture& rt = *cam.TargetTexture();
        // Must come before `_color` and `_framebuffer` are read below, since the first call
        // creates both.
        if (rt.ColorTexture() == kNoHandle) return false;
        // An on-demand picture that no list drew in the previous frame and that nobody asked
        // for is not on screen: skip its pass.
        const uint64_t shown = im.textures[rt._color - 1].lastDrawnFrame;
        // In frame 10, a picture last drawn by a list in frame 9 passes, because 9 + 1 is not
        // below 10, while one last drawn in frame 8 is skipped unless a render was requested.
        if (rt._onDemand && !rt._renderRequested && (shown == 0 || shown + 1 < im.frameIndex)) {
            ++_stats.skippedTexturePasses;
            return false;
        }
        // The request is used up when the pass goes ahead. It is still pending if the texture
        // could not be created above.
        rt._renderRequested = false;
        fbo = rt._framebuffer;
        w = rt.Width();
        h = rt.Height();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, w, h);
    // A scissor rectangle would also limit glClear and leave part of the target uncleared.
    glDisable(GL_SCISSOR_TEST);
    im.passToTexture = pass.toTexture;
    im.passWidth = w;
    im.passHeight = h;
    // Texture targets are drawn upside down so their rows come out top first, like any texture
    // made from an image; the winding flips with them.
    glFrontFace(pass.toTexture ? GL_CW : GL_CCW);

    frame.camera = &cam;
    frame.targetWidth = w;
    frame.targetHeight = h;
    frame.toTexture = pass.toTexture;
    frame.view = cam.ViewMatrix();
    frame.projection = cam.ProjectionMatrix(h > 0 ? float(w) / float(h) : 1.0f);
    // Applied after the projection, so it negates clip-space y: a point at 0.5 lands at -0.5.
    // ScreenPointToRay and the camera's own matrices are not changed by this.
    if (pass.toTexture) frame.projection = Mat4::Scaling({1, -1, 1}) * frame.projection;
    frame.viewProjection = frame.projection * frame.view;
    frame.cullingMask = cam.cullingMask;
    ++_stats.cameraPasses;
    return true;
}

void Renderer::DrawOverlays() {
    Impl& im = *_impl;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, _windowWidth, _windowHeight);
    glFrontFace(GL_CCW);
    im.passToTexture = false;
    im.passWidth = _windowWidth;
    im.passHeight = _windowHeight;
    if (im.overlayHooks.empty()) return;
    // This frame has no camera, so overlay hooks must not use `camera` and should rely on the
    // target size.
    CameraFrame overlay;
    overlay.targetWidth = _windowWidth;
    overlay.targetHeight = _windowHeight;
    auto hooks = im.overlayHooks;
    for (auto& [id, hook] : hooks) hook(overlay);
}

// Draws one whole frame: upload the submissions, run the cameras in order of depth, then the
// overlays. Submissions last for a single call and must be made again for the next frame. Without
// a context they are still dropped, so they do not pile up while there is no window.
void Renderer::RenderFrame(Scene& scene) {
    _stats = {};
    if (!_impl->context) {
        DiscardSubmissions();
        return;
    }
    // Advanced before the passes, because BeginCameraPass compares against it and DrawUiList
    // stamps textures with it.
    ++_impl->frameIndex;
    UploadSubmissions();
    const LightParams light = CurrentLight();
    for (const CameraPass& pass : BuildCameraPasses(scene)) {
        CameraFrame frame;
        if (!BeginCameraPass(pass, frame)) continue;
        Camera& cam = *pass.camera;
        const FramePass draw{*_impl, *this, frame, light, _stats};
        draw.Clear(cam);
        // The order of the passes matters. Opaque meshes and instances fill the depth buffer
        // first, the blended meshes and billboards are then tested against it, and the hooks come
        // last so that the UI lies on top.
        auto transparent = draw.DrawOpaqueMeshes(scene, cam);
        draw.DrawInstanceBatches(cam.cullingMask);
        draw.DrawTransparentMeshes(transparent);
        draw.DrawBillboards(cam);
        draw.RunCameraHooks(cam);
    }
    // Overlays on the window, above everything.
    DrawOverlays();
    glBindVertexArray(0);
    DiscardSubmissions();
}

// Draws into whatever target is bound, so it belongs inside a camera or overlay hook, with the
// frame that hook received. The list is uploaded anew on each call and is not kept.
void Renderer::DrawUiList(const UiDrawList& list, const CameraFrame& frame) {
    Impl& im = *_impl;
    if (!im.context || list.commands.empty() || list.vertices.empty()) return;
    const int w = frame.targetWidth > 0 ? frame.targetWidth : im.passWidth;
    const int h = frame.targetHeight > 0 ? frame.targetHeight : im.passHeight;
    const UiProgram& p = im.programs.ui;
    glUseProgram(p.id);
    glUniform2f(p.targetSize, static_cast<float>(w), static_cast<float>(h));
    glUniform1f(p.flipY, frame.toTexture ? -1.0f : 1.0f);
    glUniform1i(p.texture, 0);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(im.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, im.uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    // Goes to uiIbo without an explicit binding, because the vertex array bound above carries it.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const UiDrawCommand& cmd : list.commands) {
        if (cmd.indexCount == 0 ||
            static_cast<size_t>(cmd.indexOffset) + cmd.indexCount > list.indices.size())
            continue;  // a malformed command is skipped rather than read past the list
        GLuint tex = im.whiteTexture;
        if (TextureEntry* t = CheckedLookup(im.textures, cmd.texture, "texture")) {
            // This stamp keeps an on-demand render texture alive: BeginCameraPass sees it in the
            // next frame and lets that texture's camera draw.
            t->lastDrawnFrame = im.frameIndex;
            if (t->alive && !t->gl) UploadTexture(*t, _impl->webgl);
            // A destroyed texture has no GL name, so the command is drawn with the white texture,
            // in its vertex colours.
            if (t->gl) tex = t->gl;
        }
        glBindTexture(GL_TEXTURE_2D, tex);
        if (cmd.scissor.Empty()) {
            glDisable(GL_SCISSOR_TEST);
        } else {
            glEnable(GL_SCISSOR_TEST);
            // Scissor rectangles count from the top, GL from the bottom. In a window 1080 high, y
            // = 100 with height 50 becomes 1080 - 150 = 930. A texture target is drawn upside
            // down, so its y is used as it is.
            int y = frame.toTexture ? cmd.scissor.y : h - (cmd.scissor.y + cmd.scissor.height);
            glScissor(cmd.scissor.x, y, cmd.scissor.width, cmd.scissor.height);
        }
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<size_t>(cmd.indexOffset) * sizeof(uint32_t)));
        ++_stats.drawCalls;
    }
    // Restores the scissor and depth state that later hooks and passes count on. Blending stays on
    // and culling off; ApplyMaterialState sets both again for each mesh.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// ---- read-back -----------------------------------------------------------------------------

void Renderer::Finish() {
    if (_impl->context) glFinish();
}

void Renderer::EndFrame() {
    if (!_impl->context) return;
    // Wait for the previous frame, then mark this one: at most one frame is ever queued. (A
    // browser queues frames itself and cannot wait.)
    if (_impl->webgl) return;
    if (_impl->frameFence) {
        // The flush bit makes sure the fence reaches the GPU, as waiting on an unsent one could
        // not end. The limit is in nanoseconds: after 5 seconds the wait gives up and the program
        // goes on.
        glClientWaitSync(_impl->frameFence, GL_SYNC_FLUSH_COMMANDS_BIT, 5'000'000'000ull);
        glDeleteSync(_impl->frameFence);
    }
    _impl->frameFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

// Reads the window's framebuffer at the size given to SetWindowSize and returns the rows top
// first. It returns false, leaving the outputs alone, when there is no context. GL finishes the
// drawing before it answers, so this stalls the frame.
bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!_impl->context) return false;
    width = _windowWidth;
    height = _windowHeight;
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> raw(row * height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    for (int y = 0; y < height; ++y)  // GL's first row is the bottom one
        std::memcpy(rgba.data() + row * y, raw.data() + row * (height - 1 - y), row);
    return true;
}

bool Renderer::SaveScreenshot(const std::string& path) {
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    if (!ReadPixels(pixels, w, h)) {
        Log::Error("Screenshot " + path + ": nothing has been drawn (no GL context)");
        return false;
    }
    // Starts at the first pixel's alpha byte and steps by whole pixels. Blending may have left
    // other values there, which an image viewer would show as see-through areas.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the window is opaque
    if (!stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4)) {
        Log::Error("Screenshot " + path + " cannot be written");
        return false;
    }
    Log::Info("Screenshot saved: " + path);
    return true;
}

}  // namespace Engine
