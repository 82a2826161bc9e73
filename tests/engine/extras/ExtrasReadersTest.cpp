/*
 * Checks that the component readers turn template JSON into configured components and log what
 * they cannot use. A helper registers the readers, finds one by type name and runs it on a
 * detached object. Good data is checked through the returned component, bad data through the
 * captured log.
 */
#include "engine/animation/ExtrasReaders.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/log/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/TemplateContext.h"

using namespace Engine;

namespace {

Component* Read(GameObject& go, const char* type, const char* props, TemplateContext& ctx) {
    // Registration must come before the lookup; doing it here means no test has to remember it.
    RegisterExtrasComponentReaders();
    const ComponentRegistry::Reader* reader = ComponentRegistry::Find(type);
    // This check does not end the function, so the return below guards against a missing reader
    // itself.
    EXPECT_TRUE(reader) << type;
    return reader ? (*reader)(go, nlohmann::json::parse(props), ctx) : nullptr;
}

TEST(ExtrasReaders, ReadTemplatePropertiesAndReportBadOnes) {
    auto go = GameObject::CreateDetached("Jet");
    TemplateContext ctx("Prefabs/Water/Water", go.get());
    LogCapture capture;

    auto* ps = dynamic_cast<ParticleSystem*>(Read(*go, "ParticleSystem", R"({
        "rate": 120, "lifetime": [0.4, 0.6], "speed": 6, "coneAngle": 4, "space": "Local",
        "bursts": [[0, 10]], "gravity": [0, -9.8, 0], "colorOverLifetime": [[0, "#FFFFFF"], [1, [1, 1, 1, 0]]],
        "sizeOverLifetime": [[0, 1], [1, 2]] })",
                                                  ctx));
    ASSERT_TRUE(ps);
    EXPECT_EQ(ps->settings.rateOverTime, 120);
    EXPECT_EQ(ps->settings.lifetimeMin, 0.4f);
    // A single number is accepted where a range is allowed, so 6 sets the maximum speed, while the
    // lifetime pair sets its minimum from the first entry.
    EXPECT_EQ(ps->settings.speedMax, 6);
    EXPECT_EQ(ps->settings.space, ParticleSpace::Local);
    ASSERT_EQ(ps->settings.bursts.size(), 1u);
    // Colours may be hex text or number arrays; the last key uses an array whose fourth number is
    // alpha 0.
    EXPECT_EQ(ps->settings.colorOverLifetime.back().color, Color(1, 1, 1, 0));
    // Checked before any bad data is read, so the errors looked for below cannot come from this
    // block.
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);

    auto* box = dynamic_cast<BoxCollider*>(Read(*go, "BoxCollider", R"({"size": [2, 3, 4]})", ctx));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Size(), Vec3(2, 3, 4));

    auto* anim = dynamic_cast<Animator*>(Read(*go, "Animator", R"({"controller": {
        "defaultState": "none", "states": [{"name": "none"}, {"name": "success"}]}})",
                                              ctx));
    ASSERT_TRUE(anim && anim->Controller());
    EXPECT_TRUE(anim->Controller()->Find("success"));

    Read(*go, "Animator", R"({"controller": {"states": [{"name": "a", "next": "b"}]}})", ctx);
    // Two mistakes in one object: both must be logged, so the reader has to carry on after the
    // first.
    Read(*go, "ParticleSystem", R"({"space": "Galaxy", "bursts": [[0, "many"]]})", ctx);
    EXPECT_TRUE(
        capture.Contains(LogLevel::Error, "Animator: state 'a' moves on to unknown state 'b'"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "ParticleSystem: unknown space \"Galaxy\""));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "ParticleSystem: \"bursts\" should be"));
}

}  // namespace
