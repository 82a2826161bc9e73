#pragma once
// The renderer: the only code that talks to GL (OpenGL ES 3.0). Scene components (Camera, Light,
// MeshFilter, MeshRenderer) describe what to draw; other systems hand it per-frame batches.
//
// Frame (driven by the app host): RenderFrame(scene) runs every camera pass in depth order
// (see CameraPasses.h). Each pass clears as its camera says, draws the background gradient when
// asked, the opaque mesh renderers and instance batches on its mask's layers, the billboards, the
// transparent objects, and then calls the camera hooks (the UI draws its canvases there). After
// all passes the overlay hooks draw on the window. Submissions are then dropped: they hold for
// one frame only.
//
// Everything but drawing works without a GL context (registration, submissions, texture
// creation: textures upload on first use), so tools and tests can set up scenes headless.
// Main thread only (debug builds check it where the renderer is reached, in Instance()).

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/MeshData.h"
#include "engine/render/RenderTypes.h"

namespace Engine {

class Scene;
class RenderTexture;
struct CameraPass;

struct RenderStats {
    int cameraPasses = 0;
    int skippedTexturePasses = 0;  // on-demand render textures nobody showed (RenderTexture.h)
    int drawCalls = 0;
    size_t instances = 0;  // instanced copies drawn, over all passes
    size_t billboards = 0;
};

class Renderer {
public:
    using HookId = uint64_t;
    using CameraHook = std::function<void(Camera&, const CameraFrame&)>;
    using OverlayHook = std::function<void(const CameraFrame&)>;

    static Renderer& Instance();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // GL context. The app host attaches once its GLES 3 context is current and detaches before
    // destroying it. Attach compiles the shaders; false (logged) when that fails.
    bool AttachContext();
    void DetachContext();
    bool HasContext() const;
    // Size of the window's drawable in pixels (set by the app host every frame).
    void SetWindowSize(int width, int height);
    int WindowWidth() const { return _windowWidth; }
    int WindowHeight() const { return _windowHeight; }

    // Meshes and materials (kept for the whole run).
    MeshHandle RegisterMesh(std::shared_ptr<const MeshData> mesh);
    std::shared_ptr<const MeshData> GetMeshData(MeshHandle mesh) const;
    MaterialHandle CreateMaterial(const Material& material);
    void SetMaterial(MaterialHandle handle, const Material& material);
    const Material* GetMaterial(MaterialHandle handle) const;

    // Per-frame batches, drawn by every camera whose mask includes `layer`, this frame only. The
    // arrays are copied; `count` copies of `mesh`, each at positions[i] turned by rotations[i]
    // (null: identity) and scaled uniformly by `scale`, in one draw call per camera. A mesh that
    // is a box with a colour per face (BoxForm.h) is drawn, for a perspective camera, from the
    // faces turned to the eye alone: 7 vertices and 6 triangles a copy instead of 24 and 12, no
    // instancing (a software rasteriser pays about 0.5 us per instance), one draw call per 2048
    // copies (fewer where the GPU's uniform blocks are smaller than 64 KiB).
    void SubmitInstances(MeshHandle mesh, MaterialHandle material, const Vec3* positions,
                         const Quat* rotations, size_t count, int layer, float scale = 1.0f);
    // The same batch written in place, without a staging copy: room for up to `maxCount`
    // records at the end of this frame's instance buffer, which the caller fills (from any
    // threads, each writing its own records) and then hands back with CommitInstances, keeping
    // the first `count`. Null when the mesh is unknown or `maxCount` is 0 (then nothing is to be
    // committed). The records are uninitialised; nothing else may be submitted in between. The
    // buffer keeps its capacity from frame to frame.
    InstanceRecord* ReserveInstances(MeshHandle mesh, MaterialHandle material, size_t maxCount,
                                     int layer, float scale = 1.0f);
    void CommitInstances(size_t count);
    // This frame's instance records so far, in submission order (tests and tools look at them).
    std::span<const InstanceRecord> SubmittedInstances() const;
    // Camera-facing squares: centre, edge length in world units, colour (null: white). With no
    // texture each square shows a soft round dot; with one, the texture tinted by the colour.
    void SubmitBillboards(const Vec3* positions, const float* sizes, const Color* colors,
                          size_t count, int layer, TextureHandle texture = kNoHandle,
                          bool additive = false);

    // The vertical two-colour gradient that cameras with CameraClearFlags::Gradient show.
    void SetBackgroundGradient(Color top, Color bottom);
    Color GradientTop() const { return _gradientTop; }
    Color GradientBottom() const { return _gradientBottom; }

    // Textures. PNG bytes decode with stb_image (errors logged, kNoHandle returned). Pixels are
    // rows top first; Alpha8 has one byte per pixel.
    TextureHandle CreateTextureFromPng(const uint8_t* bytes, size_t size,
                                       const std::string& nameForLog = {});
    TextureHandle CreateTexture(int width, int height, TextureFormat format, const uint8_t* pixels);
    // Replaces a rectangle of a texture's pixels (font atlases growing).
    bool UpdateTexture(TextureHandle texture, int x, int y, int width, int height,
                       const uint8_t* pixels);
    TextureInfo GetTextureInfo(TextureHandle texture) const;  // zero size when unknown
    void DestroyTexture(TextureHandle texture);

    // Draws a 2D list into the pass of `frame` at once (call it from a camera or overlay hook).
    void DrawUiList(const UiDrawList& list, const CameraFrame& frame);

    // Called right after a camera drew its 3D content, in camera order.
    HookId AddCameraHook(CameraHook hook);
    // Called after every camera, on the window target (ad overlays, debug text).
    HookId AddOverlayHook(OverlayHook hook);
    void RemoveHook(HookId id);

    // One frame of every camera of `scene`; needs a context (without one it only drops the
    // frame's submissions).
    void RenderFrame(Scene& scene);
    // Drops this frame's submissions without drawing.
    void DiscardSubmissions();
    RenderStats LastFrameStats() const { return _stats; }

    // Waits until the GPU has carried out everything issued so far (benchmarks, timing).
    void Finish();
    // Called by the app host after presenting a frame: waits until the previous frame has been
    // drawn, so at most one frame is queued. Off screen (and with a software rasteriser) nothing
    // else holds the CPU back, and queued frames would grow memory without bound.
    void EndFrame();

    // The window's current picture as RGBA8 rows, top row first. False without a context.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    // Saves the window's current picture as PNG; logged on failure.
    bool SaveScreenshot(const std::string& path);

    // Implementation state (defined in Renderer.cpp).
    struct Impl;

private:
    friend class RenderTexture;
    struct FramePass;  // the passes of one camera (Renderer.cpp)
    Renderer();
    ~Renderer();

    // The steps of RenderFrame: the frame's batches go to the GPU once, then each camera binds
    // its target and draws its passes (FramePass), then the overlays draw on the window.
    void UploadSubmissions();
    bool BeginCameraPass(const CameraPass& pass, CameraFrame& frame);  // false: no target
    void DrawOverlays();

    std::unique_ptr<Impl> _impl;
    int _windowWidth = 540;
    int _windowHeight = 960;
    Color _gradientTop{0.55f, 0.78f, 0.95f, 1.0f};
    Color _gradientBottom{0.95f, 0.97f, 1.0f, 1.0f};
    RenderStats _stats;
};

}  // namespace Engine
