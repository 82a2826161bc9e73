#include "levels/gun/GunTemplates.h"

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/TemplateContext.h"
#include "engine/templates/TemplateJson.h"
#include "levels/gun/WaterDrop.h"
#include "levels/gun/WaterEffect.h"
#include "levels/gun/WaterGun.h"
#include "levels/gun/WaterGunAnimEvnt.h"

namespace {

using nlohmann::json;

// `ordered`: the range must run low to high. The gun's turn ranges need not: only their width
// counts, and one given high to low turns the gun the other way with the sideways shift (the
// start scene turns its nose a little outward, so the jet's hit follows the finger).
GunRange ReadRange(const json& props, const char* key, GunRange def, Engine::TemplateContext& ctx,
                   bool ordered = true) {
    const Engine::Vec2 v = Engine::TemplateJson::ReadVec2(props, key, {def.min, def.max}, &ctx);
    if (ordered && v.x > v.y) ctx.Error(std::string("WaterGun: \"") + key + "\" has min above max");
    return {v.x, v.y};
}

// Resolves a transform path below the gun's own object once the tree is complete.
void BindTransform(Engine::TemplateContext& ctx, WaterGun* gun, const json& props, const char* key,
                   TransformRef WaterGun::*field) {
    const std::string path = Engine::TemplateJson::String(props, key, "", &ctx);
    if (path.empty()) {
        ctx.Error(std::string("WaterGun: \"") + key + "\" names no object");
        return;
    }
    ctx.AfterBuild([ref = Engine::Ref<WaterGun>(gun), path, field](Engine::TemplateContext& c) {
        WaterGun* g = ref.Get();
        if (!g) return;
        Engine::Transform* t = g->transform()->Find(path);
        if (!t)
            c.Error("WaterGun: no object \"" + path + "\" below \"" + g->gameObject()->Name() +
                    "\"");
        g->*field = t;
    });
}

Engine::Component* ReadWaterGun(Engine::GameObject& go, const json& p,
                                Engine::TemplateContext& ctx) {
    auto* gun = go.AddComponent<WaterGun>();
    BindTransform(ctx, gun, p, "ActorTrans", &WaterGun::ActorTrans);
    BindTransform(ctx, gun, p, "GunTrans", &WaterGun::GunTrans);
    BindTransform(ctx, gun, p, "WaterParent", &WaterGun::WaterParent);
    gun->ActorRotRange = ReadRange(p, "ActorRotRange", gun->ActorRotRange, ctx);
    gun->GunPosRangeX = ReadRange(p, "GunPosRangeX", gun->GunPosRangeX, ctx);
    gun->GunRotRangeZ = ReadRange(p, "GunRotRangeZ", gun->GunRotRangeZ, ctx, false);
    gun->GunRotRangeY = ReadRange(p, "GunRotRangeY", gun->GunRotRangeY, ctx, false);
    gun->ModelRotateSpeed = Engine::TemplateJson::Float(p, "ModelRotateSpeed", 1, &ctx);
    gun->Screenfactor = Engine::TemplateJson::Float(p, "Screenfactor", gun->Screenfactor, &ctx);
    if (gun->ActorRotRange.Width() <= 0 || gun->Screenfactor <= 0)
        ctx.Error(
            "WaterGun: \"ActorRotRange\" needs a positive width and \"Screenfactor\" a "
            "positive value");
    return gun;
}

}  // namespace

namespace GunTemplates {

void Register() {
    Engine::ComponentRegistry::Register("WaterGun", ReadWaterGun);
    Engine::ComponentRegistry::Register(
        "WaterEffect", [](Engine::GameObject& go, const json&, Engine::TemplateContext& ctx) {
            auto* effect = go.AddComponent<WaterEffect>();
            // Every particle effect under the jet, as the tree stands once it is complete.
            ctx.AfterBuild([ref = Engine::Ref<WaterEffect>(effect)](Engine::TemplateContext&) {
                if (WaterEffect* e = ref.Get()) e->CollectParticles();
            });
            return effect;
        });
    Engine::ComponentRegistry::Register(
        "WaterDrop", [](Engine::GameObject& go, const json&, Engine::TemplateContext&) {
            return go.AddComponent<WaterDrop>();
        });
    WaterGunAnimEvnt::Register();
}

}  // namespace GunTemplates
