/*
 * Connects a button's click to the active state of a target object, from Awake until OnDestroy.
 */
#include "ui/widgets/UIActiveSwitch.h"

#include "engine/ui/Button.h"

void UIActiveSwitch::Awake() {
    if (auto* button = gameObject()->GetComponent<Engine::UI::Button>())
        button->onClick.AddListener(this, &UIActiveSwitch::Switch);
}

void UIActiveSwitch::OnDestroy() {
    if (auto* button = gameObject()->GetComponent<Engine::UI::Button>())
        button->onClick.RemoveListener(this, &UIActiveSwitch::Switch);
}

void UIActiveSwitch::Switch() {
    Engine::GameObject* go = target.Get();
    if (!go) return;
    switch (mode) {
        case Mode::Toggle:
            // Flips the target's own flag, so an inactive parent does not affect the choice; a
            // missing target was already ruled out above.
            go->SetActive(!go->ActiveSelf());
            break;
        case Mode::Show:
            go->SetActive(true);
            break;
        case Mode::Hide:
            go->SetActive(false);
            break;
    }
}
