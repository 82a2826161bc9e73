#pragma once
// The background behind the level: a vertical two-colour gradient picked at random from the
// scene's list for every new level. The gradient is what the background camera clears to, so it
// is drawn first, under the model and under every screen.

#include <random>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

struct CustomGradient {
    Engine::Color topColor = Engine::Color::White();
    Engine::Color botColor = Engine::Color::White();
};

class BackGroundManager : public Engine::ComponentBase<BackGroundManager> {
public:
    // The background found in the scene, else a new unparented object named after the type.
    static BackGroundManager* Instance();

    std::vector<CustomGradient> gradients;

    // Picks an entry uniformly at random and shows it. An empty list keeps the current colours.
    void SetRandomGradient();
    // Shows entry `index` (tests); out of range does nothing.
    void SetGradient(size_t index);
    size_t CurrentIndex() const { return _current; }

protected:
    void Awake() override;

private:
    size_t _current = 0;
    std::minstd_rand _random{std::random_device{}()};
};
