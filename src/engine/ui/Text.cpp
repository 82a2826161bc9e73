/*
 * Builds the mesh of a text graphic and the outline or shadow copies behind a mesh. The setters
 * only store a setting and mark the vertices dirty; the layout runs later, in OnPopulateMesh,
 * which keeps its result for the getters that report the last layout. The mesh effect works on
 * finished vertices, so it needs no knowledge of text or fonts.
 */
#include "engine/ui/Text.h"

#include "engine/scene/GameObject.h"

namespace Engine::UI {

void Text::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    SetVerticesDirty();
}
void Text::SetFont(std::shared_ptr<Font> font) {
    _font = std::move(font);
    SetVerticesDirty();
}
void Text::SetFontSize(int size) {
    _settings.fontSize = std::max(1, size);
    SetVerticesDirty();
}
void Text::SetAlignment(TextAnchor a) {
    _settings.alignment = a;
    SetVerticesDirty();
}
void Text::SetHorizontalOverflow(HorizontalWrapMode m) {
    _settings.horizontalOverflow = m;
    SetVerticesDirty();
}
void Text::SetVerticalOverflow(VerticalWrapMode m) {
    _settings.verticalOverflow = m;
    SetVerticesDirty();
}
void Text::SetLineSpacing(float s) {
    _settings.lineSpacing = s;
    SetVerticesDirty();
}
// Clamping keeps 1 <= minSize <= maxSize: a request for 0 and -5 is stored as 1 and 1.
void Text::SetBestFit(bool on, int minSize, int maxSize) {
    _settings.bestFit = on;
    _settings.minSize = std::max(1, minSize);
    _settings.maxSize = std::max(_settings.minSize, maxSize);
    SetVerticesDirty();
}

// Measures with a copy of the settings that lifts the wrapping and height limits, so the rectangle
// has no influence on the result. Best fit is off too, so the size is that of the text at
// fontSize. The last layout stays untouched.
Vec2 Text::PreferredSize() {
    if (!_font) return {};
    TextSettings s = _settings;
    s.pixelScale = PixelScale();
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.bestFit = false;
    return LayoutText(*_font, _text, GetRectTransform()->GetRect(), s).preferredSize;
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    if (!_font) return;
    TextSettings s = _settings;
    s.pixelScale = PixelScale();
    _lastLayout = LayoutText(*_font, _text, GetRectTransform()->GetRect(), s);
    // Read after the layout, so that a version change caused by this layout's own glyphs does not
    // make NeedsRebuild ask for another rebuild.
    _builtVersion = _font->Version();
    Color c = GetColor();
    for (const GlyphQuad& q : _lastLayout.quads) AddQuad(vh, q.min, q.max, q.uvMin, q.uvMax, c);
}

std::vector<Vec2> Outline::Offsets() const {
    Vec2 d = _distance;
    return {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
}

void Outline::ModifyMesh(VertexHelper& vh) {
    // A disabled effect is skipped only when its object belongs to a scene; outside a scene it
    // still applies.
    if (!IsActiveAndEnabled() && gameObject() && gameObject()->GetScene()) return;
    std::vector<UIVertex> original = vh.Vertices();
    std::vector<uint32_t> indices = vh.Indices();
    vh.Clear();
    // Copies first, so the original is drawn on top of them.
    for (Vec2 off : Offsets()) {
        // The copied indices count from 0, so each copy adds its own start. A quad of 4 vertices
        // gets copies at 0, 4, 8 and 12 and the original at 16.
        int base = vh.CurrentVertCount();
        for (UIVertex v : original) {
            v.position.x += off.x;
            v.position.y += off.y;
            // Lets the outline fade with the graphic: an effect alpha of 0.5 on a vertex alpha of
            // 0.5 gives 0.25.
            float a = _useGraphicAlpha ? _color.a * v.color.a : _color.a;
            v.color = {_color.r, _color.g, _color.b, a};
            vh.AddVert(v);
        }
        for (size_t i = 0; i + 2 < indices.size(); i += 3)
            vh.AddTriangle(base + static_cast<int>(indices[i]),
                           base + static_cast<int>(indices[i + 1]),
                           base + static_cast<int>(indices[i + 2]));
    }
    int base = vh.CurrentVertCount();
    for (const UIVertex& v : original) vh.AddVert(v);
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
        vh.AddTriangle(base + static_cast<int>(indices[i]), base + static_cast<int>(indices[i + 1]),
                       base + static_cast<int>(indices[i + 2]));
}

}  // namespace Engine::UI
