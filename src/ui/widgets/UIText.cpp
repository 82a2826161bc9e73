#include "ui/widgets/UIText.h"

#include "engine/scene/GameObject.h"

void UIText::Awake() {
    Text::Awake();
    _outLine = gameObject()->GetComponent<Engine::UI::Outline>();
    _hasOutline = static_cast<bool>(_outLine);
    if (_hasOutline) {
        outlineColor.Normal = _outLine->EffectColor();
        outlineColor.Gray = _outLine->EffectColor();
    }
}

void UIText::SetGray(bool isGray) {
    // The normal colour is remembered when the text turns gray; reading the current colour back
    // afterwards would give the gray one and the text could never leave gray mode.
    if (isGray && !_isGray) _colorBeforeGray = GetColor();
    if (isGray)
        SetColor(colorGray);
    else if (_isGray)
        SetColor(_colorBeforeGray);
    _isGray = isGray;
    if (Engine::UI::Outline* o = _outLine.Get())
        o->SetEffectColor(isGray ? outlineColor.Gray : outlineColor.Normal);
}
