#pragma once
// Any texture drawn in the rectangle: a loaded picture, a font atlas, or the colour texture of a
// render texture (a skin preview). uvRect picks the part shown, in 0..1 texture coordinates from
// the bottom-left corner. The renderer draws render textures so that their rows come out top
// first, like a loaded picture, so a preview shows as is; SetBottomUp(true) is for a texture
// whose rows are stored bottom row first.

#include "engine/ui/Graphic.h"

namespace Engine::UI {

class RawImage : public ComponentBase<RawImage, Graphic> {
public:
    TextureHandle GetTexture() const { return _texture; }
    void SetTexture(TextureHandle texture) {
        _texture = texture;
        SetVerticesDirty();
    }
    Rect UVRect() const { return _uvRect; }
    void SetUVRect(Rect r) {
        _uvRect = r;
        SetVerticesDirty();
    }
    bool BottomUp() const { return _bottomUp; }
    void SetBottomUp(bool on) {
        _bottomUp = on;
        SetVerticesDirty();
    }

    TextureHandle MainTexture() const override { return _texture; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override {
        Rect r = GetRectTransform()->GetRect();
        float v0 = _bottomUp ? _uvRect.y : 1 - _uvRect.y;
        float v1 = _bottomUp ? _uvRect.y + _uvRect.height : 1 - (_uvRect.y + _uvRect.height);
        AddQuad(vh, r.Min(), r.Max(), {_uvRect.x, v0}, {_uvRect.x + _uvRect.width, v1}, GetColor());
    }

private:
    TextureHandle _texture = kNoHandle;
    Rect _uvRect{0, 0, 1, 1};
    bool _bottomUp = false;
};

// Clips the drawing and the pointer hits of every descendant to this object's rectangle (its
// screen bounds). A scroll view's viewport carries one.
class RectMask2D final : public ComponentBase<RectMask2D> {};

}  // namespace Engine::UI
