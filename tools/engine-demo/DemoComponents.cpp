/*
 * Turns a model at a steady rate plus whatever a horizontal drag adds, and registers the component
 * so that templates can set both rates.
 */
#include "DemoComponents.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/TemplateJson.h"
#include "engine/time/GameClock.h"

namespace EngineDemo {

using namespace Engine;

void DemoSpin::Update() {
    const Input& in = Input::Instance();
    float extra = 0;
    // Must come before the move check, or a new drag would be measured from where the last one
    // ended.
    if (in.IsDown()) _lastX = in.Position().x;
    if (in.IsMove()) {
        extra = (in.Position().x - _lastX) * dragDegreesPerPixel;
        _lastX = in.Position().x;
    }
    // Only the steady part scales with frame time; a 20 pixel drag at 0.5 adds 10 degrees at any
    // frame rate.
    transform()->Rotate({0, 1, 0}, degreesPerSecond * GameClock::DeltaTime() + extra, Space::World);
}

void RegisterDemoComponents() {
    using nlohmann::json;
    ComponentRegistry::Register(
        "DemoSpin", [](GameObject& go, const json& p, TemplateContext& ctx) -> Component* {
            auto* c = go.AddComponent<DemoSpin>();
            c->degreesPerSecond = TemplateJson::Float(p, "degreesPerSecond", 30, &ctx);
            c->dragDegreesPerPixel = TemplateJson::Float(p, "dragDegreesPerPixel", 0.5f, &ctx);
            return c;
        });
}

}  // namespace EngineDemo
