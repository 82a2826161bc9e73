#pragma once
// Placed on a "more games" button in screen templates: the button is shown only on the channel
// "oppo" (exact, case-sensitive) and then opens the SDK's games page when clicked.
//
// Adding the click handler to the object's button belongs to the UI toolkit, which installs a
// ClickBinder at start-up. Without one the visibility rule still applies and the click is not
// connected.

#include <functional>

#include "engine/scene/Component.h"

namespace Engine {
class GameObject;
}

class MoreGameBtn : public Engine::ComponentBase<MoreGameBtn> {
public:
    using ClickBinder =
        std::function<void(Engine::GameObject& buttonObject, std::function<void()> onClick)>;
    static void SetClickBinder(ClickBinder binder);

protected:
    void Start() override;
};
