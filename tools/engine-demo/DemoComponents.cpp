#include "DemoComponents.h"

#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/TemplateJson.h"
#include "engine/time/GameClock.h"

namespace EngineDemo {

using namespace Engine;

void DemoSpin::Update() {
    const Input& in = Input::Instance();
    float extra = 0;
    if (in.IsDown()) _lastX = in.Position().x;
    if (in.IsMove()) {
        extra = (in.Position().x - _lastX) * dragDegreesPerPixel;
        _lastX = in.Position().x;
    }
    transform()->Rotate({0, 1, 0}, degreesPerSecond * GameClock::DeltaTime() + extra, Space::World);
}

float DemoSparks::Random01() {
    _seed = _seed * 1664525u + 1013904223u;
    return static_cast<float>(_seed >> 8) / static_cast<float>(1u << 24);
}

void DemoSparks::Update() {
    const float dt = GameClock::DeltaTime();
    const Vec3 origin = transform()->Position();
    _carry += rate * dt;
    while (_carry >= 1) {
        _carry -= 1;
        float a = Random01() * 2 * kPi, spread = 0.35f * Random01();
        Vec3 dir = Vec3{std::cos(a) * spread, 1, std::sin(a) * spread}.Normalized();
        _sparks.push_back({origin, dir * (speed * (0.7f + 0.3f * Random01())), 0});
    }
    std::erase_if(_sparks, [&](const Spark& s) { return s.age >= lifetime; });
    _positions.clear();
    _sizes.clear();
    _colors.clear();
    for (Spark& s : _sparks) {
        s.vel.y -= 4.0f * dt;
        s.pos += s.vel * dt;
        s.age += dt;
        float life = 1 - s.age / lifetime;
        _positions.push_back(s.pos);
        _sizes.push_back(size * (0.5f + life));
        _colors.push_back({color.r, color.g, color.b, color.a * life});
    }
    Renderer::Instance().SubmitBillboards(_positions.data(), _sizes.data(), _colors.data(),
                                          _positions.size(), gameObject()->Layer());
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
    ComponentRegistry::Register(
        "DemoSparks", [](GameObject& go, const json& p, TemplateContext& ctx) -> Component* {
            auto* c = go.AddComponent<DemoSparks>();
            c->rate = TemplateJson::Float(p, "rate", c->rate, &ctx);
            c->lifetime = TemplateJson::Float(p, "lifetime", c->lifetime, &ctx);
            c->speed = TemplateJson::Float(p, "speed", c->speed, &ctx);
            c->size = TemplateJson::Float(p, "size", c->size, &ctx);
            c->color = TemplateJson::ReadColor(p, "color", c->color, &ctx);
            return c;
        });
}

}  // namespace EngineDemo
