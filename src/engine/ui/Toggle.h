#pragma once
// An on/off switch. A click flips isOn; onValueChanged runs (with the new value) only when the
// value really changes, whether from a click or from SetIsOn. The check graphic is shown while
// the toggle is on and hidden (faded to alpha 0, the object stays active) while it is off; the
// target graphic shows the press states like a button's.

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine::UI {

class Toggle : public ComponentBase<Toggle, Selectable>, public IPointerClickHandler {
public:
    UIEvent<bool> onValueChanged;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on);
    // Changes the value without running onValueChanged (setting up a screen).
    void SetIsOnWithoutNotify(bool on);

    Graphic* CheckGraphic() const { return _graphic.Get(); }
    void SetCheckGraphic(Graphic* g);

    void OnPointerClick(PointerEventData& e) override;
    void RemapReferences(const CloneMap& map) override {
        Selectable::RemapReferences(map);
        map.Remap(_graphic);
    }

protected:
    void OnEnable() override;

private:
    void ShowCheck();

    bool _isOn = true;
    Ref<Graphic> _graphic;
};

}  // namespace Engine::UI
