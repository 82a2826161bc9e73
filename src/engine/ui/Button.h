#pragma once
// A button: a click (press and release on it, see EventSystem.h) runs every handler of onClick
// in the order they were added, while the button is interactable.

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine::UI {

class Button : public ComponentBase<Button, Selectable>, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    // Clicks from code (the same checks as a pointer click).
    void Press();
};

}  // namespace Engine::UI
