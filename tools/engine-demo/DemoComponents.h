#pragma once
// The engine demo's own component: a model turner that the finger can push. Registered as a
// template type by RegisterDemoComponents().

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace EngineDemo {

// Turns its object about the world Y axis; a horizontal drag adds to the speed while it lasts.
class DemoSpin : public Engine::ComponentBase<DemoSpin> {
public:
    float degreesPerSecond = 30;
    float dragDegreesPerPixel = 0.5f;

protected:
    void Update() override;

private:
    float _lastX = 0;
};

void RegisterDemoComponents();

}  // namespace EngineDemo
