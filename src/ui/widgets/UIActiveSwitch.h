#pragma once
// Shows, hides or flips another object when the button on the same object is clicked: lets a
// screen template open and close its own panels (the settings overlay's options panel) without
// code in the screen.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class UIActiveSwitch : public Engine::ComponentBase<UIActiveSwitch> {
public:
    enum class Mode { Toggle, Show, Hide };

    Engine::Ref<Engine::GameObject> target;
    Mode mode = Mode::Toggle;

    void SetTarget(Engine::GameObject* go) { target = go; }
    // What a click does.
    void Switch();

    void RemapReferences(const Engine::CloneMap& map) override { map.Remap(target); }

protected:
    void Awake() override;
    void OnDestroy() override;
};
