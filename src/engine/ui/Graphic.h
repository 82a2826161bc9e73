#pragma once
// Base of everything a canvas draws (images, raw images, texts, invisible touch areas).
//
// A graphic builds its mesh in local canvas units (OnPopulateMesh), lets the mesh effects on the
// same object rewrite it (BaseMeshEffect::ModifyMesh, in component order), and keeps the result
// until something changes: its own values (SetVerticesDirty), its rectangle, or the canvas scale.
// Drawing places the cached mesh on the screen with the object's world matrix.
//
// Colours: `color` is the graphic's own colour, written into its vertices (so a mesh effect can
// replace it). The tint (set by a button's or toggle's colour transition) and the cross-fade
// alpha (a toggle's check mark) multiply at draw time without rebuilding the mesh.
//
// Pointer hits: a graphic with raycastTarget set, active and enabled, takes the pointer events
// whose screen point lies inside its rectangle (and inside every clipping mask above it).

#include "engine/render/RenderTypes.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"

namespace Engine::UI {

class Canvas;

class Graphic : public Component {
public:
    Color GetColor() const { return _color; }
    void SetColor(Color c);
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }
    Color Tint() const { return _tint; }
    void SetTint(Color c) { _tint = c; }
    float CrossFadeAlpha() const { return _crossFadeAlpha; }
    void SetCrossFadeAlpha(float a) { _crossFadeAlpha = Clamp01(a); }

    // Texture the mesh samples; none: plain vertex colour.
    virtual TextureHandle MainTexture() const { return kNoHandle; }

    RectTransform* GetRectTransform() const;
    // The root canvas this graphic draws on (null outside a canvas).
    Canvas* GetCanvas() const;

    void SetVerticesDirty() { _dirty = true; }
    // The mesh in local units, rebuilt first when anything changed.
    const VertexHelper& GetMesh();
    // Builds the mesh again now (mesh effects included).
    void Rebuild();

    // True when the screen point (pixels, y up) lies in the rectangle; clipping is the caller's.
    virtual bool HitTest(Vec2 screenPoint) const;

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;

    // Builds the graphic's own mesh; the default is one quad over the rectangle in `color`.
    virtual void OnPopulateMesh(VertexHelper& vh);
    // True when the mesh went stale for a reason of the graphic's own (a font atlas resized).
    virtual bool NeedsRebuild() const { return false; }
    // Pixels per canvas unit of the canvas this graphic is on (for crisp text).
    float PixelScale() const;

    void OnEnable() override { _dirty = true; }

private:
    Color _color = Color::White();
    Color _tint = Color::White();
    float _crossFadeAlpha = 1;
    bool _raycastTarget = true;
    bool _dirty = true;
    Rect _builtRect;
    float _builtScale = 0;
    VertexHelper _mesh;
};

// An effect that rewrites the mesh of the graphic on the same object before it is drawn.
class BaseMeshEffect : public Component {
public:
    virtual void ModifyMesh(VertexHelper& vh) = 0;
    Graphic* GetGraphic() const;
    // Asks the graphic to rebuild (after the effect's settings changed).
    void SetGraphicDirty() const;

protected:
    BaseMeshEffect() = default;
    BaseMeshEffect(const BaseMeshEffect&) = default;
    void OnEnable() override { SetGraphicDirty(); }
    void OnDisable() override { SetGraphicDirty(); }
};

// Adds a quad with corners (x0, y0)-(x1, y1) and texture coordinates uv0 (bottom-left) to uv1
// (top-right).
void AddQuad(VertexHelper& vh, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color color);

}  // namespace Engine::UI
