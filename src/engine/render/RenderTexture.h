#pragma once
// An off-screen colour + depth target a camera can render into and the UI can show (its colour
// texture is an ordinary TextureHandle). Created without a GL context; the GPU objects are made
// when the renderer first needs them and released with the object.
//
//   auto rt = RenderTexture::Create(512, 512, 16);   // RGBA8 colour, 16-bit depth
//   camera->SetTargetTexture(rt);
//   rawImage.texture = rt->ColorTexture();
//
// On demand (off by default), a camera draws into the texture only while its picture can be
// seen: in the frame after one in which a UI list drew it, or after RequestRender(). A preview
// held for later then costs no pass while no screen shows it, though its camera stays enabled.
// The request covers the first frame of a showing, before any list has drawn the picture.

#include <memory>

#include "engine/render/RenderTypes.h"

namespace Engine {

class RenderTexture {
public:
    // depthBits: 0 (no depth buffer), 16 or 24; other values are rounded up to 16 or 24.
    static std::shared_ptr<RenderTexture> Create(int width, int height, int depthBits = 16);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    int DepthBits() const { return _depthBits; }
    // The colour texture as a handle for UI images; kNoHandle until a renderer with a GL context
    // exists (then created on first call).
    TextureHandle ColorTexture();

    void SetRenderOnDemand(bool onDemand) { _onDemand = onDemand; }
    bool RenderOnDemand() const { return _onDemand; }
    // One pass in the coming frame even if no list drew the picture lately (it changed, or is
    // about to be shown). Only on-demand textures need it.
    void RequestRender() { _renderRequested = true; }

private:
    friend class Renderer;
    RenderTexture(int width, int height, int depthBits);

    int _width;
    int _height;
    int _depthBits;
    TextureHandle _color = kNoHandle;
    uint32_t _framebuffer = 0;  // GL names, owned by this object
    uint32_t _depthBuffer = 0;
    bool _onDemand = false;
    bool _renderRequested = false;
};

}  // namespace Engine
