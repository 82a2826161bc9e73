#pragma once
// A text graphic: UTF-8 text in a TrueType font, laid out in the rectangle (see TextLayout.h),
// one textured quad per visible glyph in the graphic's colour. A text without a font draws
// nothing.

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace Engine::UI {

class Text : public ComponentBase<Text, Graphic> {
public:
    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    const std::shared_ptr<Font>& GetFont() const { return _font; }
    void SetFont(std::shared_ptr<Font> font);
    int FontSize() const { return _settings.fontSize; }
    void SetFontSize(int size);
    TextAnchor Alignment() const { return _settings.alignment; }
    void SetAlignment(TextAnchor a);
    HorizontalWrapMode HorizontalOverflow() const { return _settings.horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode m);
    VerticalWrapMode VerticalOverflow() const { return _settings.verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode m);
    float LineSpacing() const { return _settings.lineSpacing; }
    void SetLineSpacing(float s);
    bool BestFit() const { return _settings.bestFit; }
    void SetBestFit(bool on, int minSize, int maxSize);
    int BestFitMinSize() const { return _settings.minSize; }
    int BestFitMaxSize() const { return _settings.maxSize; }

    // Size the text needs without wrapping limits (local units), and the font size last used.
    Vec2 PreferredSize();
    int LastFontSizeUsed() const { return _lastLayout.fontSize; }
    int LastVisibleLines() const { return _lastLayout.visibleLines; }

    TextureHandle MainTexture() const override { return _font ? _font->Texture() : kNoHandle; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    bool NeedsRebuild() const override { return _font && _font->Version() != _builtVersion; }

private:
    std::string _text;
    std::shared_ptr<Font> _font;
    TextSettings _settings;
    TextLayoutResult _lastLayout;
    uint64_t _builtVersion = 0;
};

// Draws the graphic's mesh four more times behind it, shifted by ±effectDistance, in the effect
// colour: an outline around text.
class Outline : public ComponentBase<Outline, BaseMeshEffect> {
public:
    Color EffectColor() const { return _color; }
    void SetEffectColor(Color c) {
        _color = c;
        SetGraphicDirty();
    }
    Vec2 EffectDistance() const { return _distance; }
    void SetEffectDistance(Vec2 d) {
        _distance = d;
        SetGraphicDirty();
    }
    bool UseGraphicAlpha() const { return _useGraphicAlpha; }
    void SetUseGraphicAlpha(bool on) {
        _useGraphicAlpha = on;
        SetGraphicDirty();
    }
    void ModifyMesh(VertexHelper& vh) override;

protected:
    // Offsets of the copies drawn behind the original.
    virtual std::vector<Vec2> Offsets() const;

private:
    Color _color{0, 0, 0, 0.5f};
    Vec2 _distance{1, -1};
    bool _useGraphicAlpha = true;
};

// One copy behind the graphic, shifted by effectDistance: a drop shadow.
class Shadow : public ComponentBase<Shadow, Outline> {
protected:
    std::vector<Vec2> Offsets() const override { return {EffectDistance()}; }
};

}  // namespace Engine::UI
