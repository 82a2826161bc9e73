#pragma once
// Plays the default click sound when the object (a toggle, a list cell) is clicked. It receives
// the click next to the widget's own handler on the same object.

#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

class UIClickSound : public Engine::ComponentBase<UIClickSound>,
                     public Engine::UI::IPointerClickHandler {
public:
    void OnPointerClick(Engine::UI::PointerEventData& e) override;
};
