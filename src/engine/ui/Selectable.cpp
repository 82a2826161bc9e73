/*
 * Works out a selection state from three flags (interactable, pointer inside, pointer down) and
 * shows it as a tint on the target graphic. Setters and pointer handlers update their value and
 * call ApplyTransition, which derives the state afresh, so no separate state has to be kept in
 * step.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"

namespace Engine::UI {

void Selectable::SetInteractable(bool on) {
    _interactable = on;
    // Drops a held press, so enabling the widget again does not show it as pressed.
    if (!on) _pointerDown = false;
    ApplyTransition();
}

void Selectable::SetTargetGraphic(Graphic* g) {
    // The old graphic gets white back, or it would keep the last state's tint.
    if (Graphic* old = _targetGraphic.Get(); old && old != g) old->SetTint(Color::White());
    _targetGraphic = g;
    ApplyTransition();
}

void Selectable::SetTransition(Transition t) {
    _transition = t;
    ApplyTransition();
}

void Selectable::SetColors(const ColorBlock& c) {
    _colors = c;
    ApplyTransition();
}

// The order sets the priority. Leaving with the button held gives Normal, and coming back gives
// Pressed again, because exit leaves _pointerDown set.
SelectionState Selectable::CurrentState() const {
    if (!_interactable) return SelectionState::Disabled;
    if (_pointerDown && _pointerInside) return SelectionState::Pressed;
    if (_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::ApplyTransition() {
    Graphic* g = _targetGraphic.Get();
    if (!g) return;
    if (_transition != Transition::ColorTint) {
        g->SetTint(Color::White());
        return;
    }
    Color c = _colors.normalColor;
    switch (CurrentState()) {
        case SelectionState::Normal:
            c = _colors.normalColor;
            break;
        case SelectionState::Highlighted:
            c = _colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = _colors.pressedColor;
            break;
        case SelectionState::Disabled:
            c = _colors.disabledColor;
            break;
    }
    float m = _colors.colorMultiplier;
    // Clamping follows the multiplier: 0.8 * 1.5 ends at 1. Alpha is scaled too.
    g->SetTint({Clamp01(c.r * m), Clamp01(c.g * m), Clamp01(c.b * m), Clamp01(c.a * m)});
}

void Selectable::Awake() {
    // A widget without an explicit target graphic shows its state on its own graphic.
    if (!_targetGraphic && gameObject()) _targetGraphic = gameObject()->GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    ApplyTransition();
}

void Selectable::OnDisable() {
    // Cleared so that the widget does not come back highlighted or pressed.
    _pointerInside = false;
    _pointerDown = false;
    ApplyTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _pointerInside = true;
    ApplyTransition();
}
void Selectable::OnPointerExit(PointerEventData&) {
    _pointerInside = false;
    ApplyTransition();
}
void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    _pointerDown = true;
    ApplyTransition();
}
void Selectable::OnPointerUp(PointerEventData&) {
    // Not tied to IsInteractable, so a release clears the press in either case.
    _pointerDown = false;
    ApplyTransition();
}

}  // namespace Engine::UI
