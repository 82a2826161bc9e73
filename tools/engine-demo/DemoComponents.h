#pragma once
// Small components the engine demo's template uses: a model turner that the finger can push, and
// a spark fountain drawn as billboards. Registered as template types by RegisterDemoComponents().

#include <cstdint>
#include <vector>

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

// A fountain of sparks: born at the object's position with an upward spread, falling under
// gravity, fading out. Deterministic (own random sequence) so screenshots repeat.
class DemoSparks : public Engine::ComponentBase<DemoSparks> {
public:
    float rate = 60;  // sparks per second
    float lifetime = 1.4f;
    float speed = 2.5f;
    float size = 0.08f;
    Engine::Color color{1.0f, 0.85f, 0.3f, 1.0f};

protected:
    void Update() override;

private:
    struct Spark {
        Engine::Vec3 pos, vel;
        float age;
    };
    float Random01();
    std::vector<Spark> _sparks;
    std::vector<Engine::Vec3> _positions;
    std::vector<float> _sizes;
    std::vector<Engine::Color> _colors;
    float _carry = 0;
    uint32_t _seed = 12345;
};

void RegisterDemoComponents();

}  // namespace EngineDemo
