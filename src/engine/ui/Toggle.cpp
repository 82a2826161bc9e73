/*
 * Keeps the check graphic's alpha in step with the value: the setters and OnEnable all end in
 * ShowCheck.
 */
#include "engine/ui/Toggle.h"

namespace Engine::UI {

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) {
        ShowCheck();
        return;
    }
    _isOn = on;
    // Value and graphic are updated before the listeners run, so a listener that reads the toggle
    // sees the new state.
    ShowCheck();
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    ShowCheck();
}

void Toggle::SetCheckGraphic(Graphic* g) {
    _graphic = g;
    ShowCheck();
}

void Toggle::ShowCheck() {
    if (Graphic* g = _graphic.Get()) g->SetCrossFadeAlpha(_isOn ? 1.0f : 0.0f);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowCheck();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    SetIsOn(!_isOn);
}

}  // namespace Engine::UI
