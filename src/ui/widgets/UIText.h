#pragma once
// A text with a gray mode (for disabled-looking labels): SetGray(true) switches the text colour
// to colorGray and the outline, if the text has one, to its gray colour; SetGray(false) brings
// back the colours the text had before it turned gray.

#include "engine/ui/Text.h"

class UIText : public Engine::ComponentBase<UIText, Engine::UI::Text> {
public:
    struct OutlineColor {
        Engine::Color Normal = Engine::Color::Black();
        Engine::Color Gray = Engine::Color::Black();
    };

    Engine::Color colorGray{0.5f, 0.5f, 0.5f, 1};
    OutlineColor outlineColor;

    // The text's current colour.
    Engine::Color colorNormal() const { return GetColor(); }
    void SetColorNormal(Engine::Color c) { SetColor(c); }

    bool HasOutline() const { return _hasOutline; }
    Engine::UI::Outline* outLine() const { return _outLine.Get(); }
    bool IsGray() const { return _isGray; }

    void SetGray(bool isGray);

    void RemapReferences(const Engine::CloneMap& map) override { map.Remap(_outLine); }

protected:
    void Awake() override;

private:
    bool _hasOutline = false;
    bool _isGray = false;
    Engine::Color _colorBeforeGray = Engine::Color::White();
    Engine::Ref<Engine::UI::Outline> _outLine;
};
