#pragma once
// Base of the widgets the player presses (buttons, toggles): whether it reacts at all
// (interactable), the graphic that shows its state (target graphic), and the colour-tint
// transition, which multiplies the target graphic's colour by the colour of the current state:
// normal, highlighted (pointer over it), pressed (pointer down on it) or disabled.

#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace Engine::UI {

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
};

enum class Transition { None, ColorTint };
enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on);
    // Active, enabled and interactable.
    bool IsInteractable() const { return _interactable && IsActiveAndEnabled(); }

    Graphic* TargetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* g);
    Transition GetTransition() const { return _transition; }
    void SetTransition(Transition t);
    const ColorBlock& Colors() const { return _colors; }
    void SetColors(const ColorBlock& c);

    SelectionState CurrentState() const;

    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    void RemapReferences(const CloneMap& map) override { map.Remap(_targetGraphic); }

protected:
    Selectable() = default;
    Selectable(const Selectable&) = default;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void ApplyTransition();

private:
    bool _interactable = true;
    Ref<Graphic> _targetGraphic;
    Transition _transition = Transition::ColorTint;
    ColorBlock _colors;
    bool _pointerInside = false;
    bool _pointerDown = false;
};

}  // namespace Engine::UI
