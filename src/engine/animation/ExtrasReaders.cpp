/*
 * Builds collider, animator, particle and audio components from template JSON. Each reader adds
 * its component to the object first and then overwrites the settings that the data names. Problems
 * go to the template context as error messages, and the component is returned all the same, so one
 * bad property does not stop the object from being built. The readers are reached through the
 * component registry, once the function at the end has entered them there by type name.
 */
#include "engine/animation/ExtrasReaders.h"

#include "engine/animation/Animator.h"
#include "engine/assets/MeshLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/resources/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/TemplateContext.h"
#include "engine/templates/TemplateJson.h"

namespace Engine {
namespace {

using nlohmann::json;
using namespace TemplateJson;

// [min, max] or a single number for both.
void ReadRange(const json& p, const char* key, float& lo, float& hi, TemplateContext& ctx) {
    // A missing key leaves both bounds as the caller had them, which keeps the defaults. The
    // number 2 gives 2 and 2, while [1, 3] gives 1 and 3; the two bounds are not compared or
    // swapped.
    auto it = p.find(key);
    if (it == p.end()) return;
    if (it->is_number()) {
        lo = hi = it->get<float>();
    } else if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
        lo = (*it)[0].get<float>();
        hi = (*it)[1].get<float>();
    } else {
        ctx.Error(std::string("ParticleSystem: \"") + key + "\" should be a number or [min, max]");
    }
}

// An unknown mesh path is reported, but the collider is still returned, just without a mesh set
// from here.
Component* ReadMeshCollider(GameObject& go, const json& p, TemplateContext& ctx) {
    auto* c = go.AddComponent<MeshCollider>();
    const std::string mesh = String(p, "mesh", "", &ctx);
    if (!mesh.empty()) {
        if (auto data = MeshLibrary::Instance().Get(mesh))
            c->SetMesh(std::move(data));
        else
            ctx.Error("MeshCollider: no mesh \"" + mesh + "\"");
    }
    return c;
}

// The collider's own current values serve as fallbacks, so the defaults stay defined in the
// component and are not repeated here.
Component* ReadBoxCollider(GameObject& go, const json& p, TemplateContext& ctx) {
    auto* c = go.AddComponent<BoxCollider>();
    c->SetCenter(ReadVec3(p, "center", c->Center(), &ctx));
    c->SetSize(ReadVec3(p, "size", c->Size(), &ctx));
    return c;
}

Component* ReadSphereCollider(GameObject& go, const json& p, TemplateContext& ctx) {
    auto* c = go.AddComponent<SphereCollider>();
    c->SetCenter(ReadVec3(p, "center", c->Center(), &ctx));
    c->SetRadius(Float(p, "radius", c->Radius(), &ctx));
    return c;
}

// The speed is read before the controller, because every later return hands back the animator,
// with or without a controller, and the speed should hold in each case.
Component* ReadAnimator(GameObject& go, const json& p, TemplateContext& ctx) {
    auto* a = go.AddComponent<Animator>();
    a->speed = Float(p, "speed", 1.0f, &ctx);
    auto it = p.find("controller");
    if (it == p.end()) return a;
    // A copy, because for a resource path the string is replaced below by the parsed contents of
    // that resource.
    json data = *it;
    if (it->is_string()) {
        auto text = ResourceStore::Instance().LoadText(it->get<std::string>());
        if (!text) {
            ctx.Error("Animator: no controller \"" + it->get<std::string>() + "\"");
            return a;
        }
        // With exceptions switched off, malformed text gives a discarded value rather than a
        // throw. That value is not an object, so ReadAnimatorController refuses it and the error
        // is reported below.
        data = json::parse(*text, nullptr, false);
    }
    std::string error;
    if (auto ctrl = ReadAnimatorController(data, error))
        a->SetController(std::move(ctrl));
    else
        ctx.Error("Animator: " + error);
    return a;
}

Component* ReadParticleSystem(GameObject& go, const json& p, TemplateContext& ctx) {
    auto* ps = go.AddComponent<ParticleSystem>();
    // A reference into the component: each line below writes in place and passes the present value
    // as its fallback.
    ParticleSettings& s = ps->settings;
    s.duration = Float(p, "duration", s.duration, &ctx);
    s.looping = Bool(p, "looping", s.looping, &ctx);
    s.startDelay = Float(p, "startDelay", s.startDelay, &ctx);
    s.playOnAwake = Bool(p, "playOnAwake", s.playOnAwake, &ctx);
    ReadRange(p, "lifetime", s.lifetimeMin, s.lifetimeMax, ctx);
    ReadRange(p, "speed", s.speedMin, s.speedMax, ctx);
    ReadRange(p, "size", s.sizeMin, s.sizeMax, ctx);
    s.startColor = ReadColor(p, "startColor", s.startColor, &ctx);
    s.gravity = ReadVec3(p, "gravity", s.gravity, &ctx);
    s.rateOverTime = Float(p, "rate", s.rateOverTime, &ctx);
    s.coneAngle = Float(p, "coneAngle", s.coneAngle, &ctx);
    s.coneRadius = Float(p, "coneRadius", s.coneRadius, &ctx);
    s.maxParticles = Int(p, "maxParticles", s.maxParticles, &ctx);
    // The default makes a round trip through int. A seed above the int range turns negative on the
    // way and comes back as the same 32-bit value.
    s.seed = static_cast<uint32_t>(Int(p, "seed", static_cast<int>(s.seed), &ctx));
    s.additive = Bool(p, "additive", s.additive, &ctx);
    // Only "Local" writes the setting; "World", whether given or assumed, leaves the component's
    // own default in place.
    const std::string space = String(p, "space", "World", &ctx);
    if (space == "Local")
        s.space = ParticleSpace::Local;
    else if (space != "World")
        ctx.Error("ParticleSystem: unknown space \"" + space + "\"; using World");
    // Shared walk over a list of pairs; `add` checks the values of one pair and stores it. The
    // first bad entry stops further adding, but earlier ones stay: [[0, 1], ["x", 2], [1, 0]]
    // keeps just the first pair and reports one error.
    auto pairs = [&](const char* key, auto&& add) {
        auto it = p.find(key);
        if (it == p.end()) return;
        bool ok = it->is_array();
        if (ok)
            for (const json& e : *it) ok = ok && e.is_array() && e.size() == 2 && add(e);
        if (!ok)
            ctx.Error(std::string("ParticleSystem: \"") + key + "\" should be [[t, value], ...]");
    };
    pairs("bursts", [&](const json& e) {
        // The count has to be written as an integer: [0.5, 10] is accepted, [0.5, 10.0] is not.
        if (!e[0].is_number() || !e[1].is_number_integer()) return false;
        s.bursts.push_back({e[0].get<float>(), e[1].get<int>()});
        return true;
    });
    pairs("sizeOverLifetime", [&](const json& e) {
        if (!e[0].is_number() || !e[1].is_number()) return false;
        s.sizeOverLifetime.push_back({e[0].get<float>(), e[1].get<float>()});
        return true;
    });
    pairs("colorOverLifetime", [&](const json& e) {
        // The colour is converted before the time is checked, but nothing is stored unless both
        // are good.
        auto c = ToColor(e[1]);
        if (!e[0].is_number() || !c) return false;
        s.colorOverLifetime.push_back({e[0].get<float>(), *c});
        return true;
    });
    return ps;
}

// Unlike the readers above, this one passes fixed fallbacks, so they replace whatever defaults the
// component has.
Component* ReadAudioSource(GameObject& go, const json& p, TemplateContext& ctx) {
    auto* a = go.AddComponent<AudioSource>();
    a->SetLoop(Bool(p, "loop", false, &ctx));
    a->SetVolume(Float(p, "volume", 1.0f, &ctx));
    a->SetMute(Bool(p, "mute", false, &ctx));
    a->playOnAwake = Bool(p, "playOnAwake", false, &ctx);
    return a;
}

}  // namespace

// The strings are the type names that template data uses, so changing one breaks the templates
// that contain it.
void RegisterExtrasComponentReaders() {
    ComponentRegistry::Register("MeshCollider", ReadMeshCollider);
    ComponentRegistry::Register("BoxCollider", ReadBoxCollider);
    ComponentRegistry::Register("SphereCollider", ReadSphereCollider);
    ComponentRegistry::Register("Animator", ReadAnimator);
    ComponentRegistry::Register("ParticleSystem", ReadParticleSystem);
    ComponentRegistry::Register("AudioSource", ReadAudioSource);
}

}  // namespace Engine
