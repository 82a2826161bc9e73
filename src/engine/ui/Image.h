#pragma once
// A sprite drawn in the rectangle, tinted by the graphic's colour. Without a sprite it is a plain
// coloured rectangle.
//
// Types:
//   Simple  the sprite stretched over the rectangle (preserveAspect fits it inside instead);
//   Sliced  9-slice: corners keep their size (the sprite's border, in canvas units), edges
//           stretch along one axis, the centre along both (fillCenter off leaves it out). When
//           the rectangle is smaller than the two borders together they shrink in proportion;
//   Filled  a part of the simple sprite: fillAmount 0..1 of it, growing from fillOrigin
//           horizontally (0 left, 1 right), vertically (0 bottom, 1 top) or around the centre
//           (Radial360; origin 0 bottom, 1 right, 2 top, 3 left; clockwise or not).

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace Engine::UI {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public ComponentBase<Image, Graphic> {
public:
    const SpriteRef& GetSprite() const { return _sprite; }
    void SetSprite(SpriteRef sprite);
    ImageType Type() const { return _type; }
    void SetType(ImageType t);
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod m);
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin);
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool cw);
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool on);
    bool FillCenter() const { return _fillCenter; }
    void SetFillCenter(bool on);

    // Sizes the rectangle to the sprite's size in canvas units.
    void SetNativeSize();

    TextureHandle MainTexture() const override { return _sprite ? _sprite->texture : kNoHandle; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    void Simple(VertexHelper& vh, Rect r);
    void Sliced(VertexHelper& vh, Rect r);
    void Filled(VertexHelper& vh, Rect r);
    void Radial(VertexHelper& vh, Rect r);
    Vec2 UVAt(Rect r, Vec2 p) const;  // texture coordinate of a local point, simple mapping

    SpriteRef _sprite;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    int _fillOrigin = 0;
    float _fillAmount = 1;
    bool _fillClockwise = true;
    bool _preserveAspect = false;
    bool _fillCenter = true;
};

}  // namespace Engine::UI
