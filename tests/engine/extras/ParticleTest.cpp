/*
 * Steps a particle system by hand and checks how many particles live, where they are and how they
 * look. The fixture gives each test a fresh active scene with one emitter whose continuous rate is
 * zero; a test then sets what it needs, starts emission with Play or Emit, advances time through
 * Steps or Simulate, and reads the result from ParticleCount or Draw. Expected values are worked
 * out from the step length, so changing a step or a duration means recalculating the numbers
 * beside it.
 */
#include "engine/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/scene/Scene.h"

using namespace Engine;

namespace {

class ParticleFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene has to be active before Create runs, since that is where Create places the new
        // object.
        Scene::SetActive(&scene);
        emitter = GameObject::Create("Jet");
        ps = emitter->AddComponent<ParticleSystem>();
        ps->settings.playOnAwake = false;
        // With no steady rate, particles come from what a test asks for: its own rate, a burst or
        // an Emit call.
        ps->settings.rateOverTime = 0;
    }
    // The scene is a member of the fixture and dies after TearDown, so the global pointer to it
    // must be cleared first.
    void TearDown() override { Scene::SetActive(nullptr); }
    // Binary-exact steps keep counts free of rounding.
    void Steps(int n, float dt = 0.125f) {
        for (int i = 0; i < n; ++i) ps->Simulate(dt);
    }
    struct Drawn {
        std::vector<Vec3> p;
        std::vector<float> s;
        std::vector<Color> c;
    };
    // The three lists are parallel: index i in p, s and c describes the same particle's centre,
    // size and colour.
    Drawn Draw() const {
        Drawn d;
        ps->BuildBillboards(d.p, d.s, d.c);
        return d;
    }

    Scene scene{"particles"};
    GameObject* emitter = nullptr;
    ParticleSystem* ps = nullptr;
};

TEST_F(ParticleFixture, RateLifetimeStopAndClear) {
    // 8 per second times 0.125 s gives exactly one new particle per step, and a life of 1 s lasts
    // eight steps, so the count levels off at 8.
    ps->settings.rateOverTime = 8;
    ps->settings.lifetimeMin = ps->settings.lifetimeMax = 1;
    ps->Play();
    Steps(4);
    EXPECT_EQ(ps->ParticleCount(), 4u);
    Steps(4);
    EXPECT_EQ(ps->ParticleCount(), 8u);
    Steps(8);  // steady state: one in, one out per step
    EXPECT_EQ(ps->ParticleCount(), 8u);

    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    // Stop ends emission but leaves the living particles to run out, so the system counts as alive
    // until the last one is gone.
    EXPECT_TRUE(ps->IsAlive());
    Steps(4);
    EXPECT_EQ(ps->ParticleCount(), 4u);  // the oldest finish, none are added
    Steps(4);
    EXPECT_EQ(ps->ParticleCount(), 0u);
    EXPECT_FALSE(ps->IsAlive());

    ps->Play();
    Steps(3);
    ps->Clear();
    EXPECT_EQ(ps->ParticleCount(), 0u);
    // Clear removes particles without ending playback, the reverse of Stop.
    EXPECT_TRUE(ps->IsPlaying());
}

// One system runs through a table of cases, with the particle count compared after every step. The
// cycle is 0.5 s, or four steps, so the capped looping case bursts in steps 1 and 5: 5 particles,
// then only 2 more, because the limit is 7.
TEST_F(ParticleFixture, BurstsDelayCycleEndAndCap) {
    struct Case {
        const char* what;
        bool looping;
        float delay;
        float burstTime;
        int maxParticles;
        std::vector<size_t> countsPerStep;  // after each step of 0.125 s
        bool playingAtEnd;
    };
    const Case cases[] = {
        {"one-shot burst at 0", false, 0, 0, 100, {5, 5, 5, 5, 5, 5}, false},
        {"one-shot burst at the cycle's end", false, 0, 0.5f, 100, {0, 0, 0, 5, 5}, false},
        // A burst due exactly at a step's end fires in the following step.
        {"delayed burst", false, 0.25f, 0, 100, {0, 0, 5, 5, 5, 5, 5}, false},
        {"looping mid-cycle burst",
         true,
         0,
         0.25f,
         100,
         {0, 0, 5, 5, 5, 5, 10, 10, 10, 10, 15},
         true},
        {"capped", true, 0, 0, 7, {5, 5, 5, 5, 7, 7}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case's particles live for 10 s and a looping case is still playing when it
        // ends, so both must be cleared away before Play can start a new cycle from time zero.
        ps->Clear();
        ps->Stop();
        ps->settings.looping = c.looping;
        ps->settings.duration = 0.5f;
        ps->settings.startDelay = c.delay;
        // The longest case lasts 11 steps, or 1.375 s, so no particle expires and the counts can
        // only grow.
        ps->settings.lifetimeMin = ps->settings.lifetimeMax = 10;
        ps->settings.maxParticles = c.maxParticles;
        ps->settings.bursts = {{c.burstTime, 5}};
        ps->Play();
        std::vector<size_t> counts;
        for (size_t i = 0; i < c.countsPerStep.size(); ++i) {
            Steps(1);
            counts.push_back(ps->ParticleCount());
        }
        EXPECT_EQ(counts, c.countsPerStep);
        EXPECT_EQ(ps->IsPlaying(), c.playingAtEnd);
    }
}

TEST_F(ParticleFixture, GravitySpaceAndOverLifetimeValues) {
    ps->settings.speedMin = ps->settings.speedMax = 0;
    ps->settings.gravity = {0, -10, 0};
    ps->settings.lifetimeMin = ps->settings.lifetimeMax = 1;
    ps->settings.sizeMin = ps->settings.sizeMax = 0.4f;
    // At half life the curve gives 0.5, so the drawn size is 0.4 * 0.5 = 0.2; the colour curve
    // likewise multiplies the start alpha of 1 down to 0.5 and leaves red, green and blue alone.
    ps->settings.sizeOverLifetime = {{0, 1}, {1, 0}};
    ps->settings.startColor = {1, 0.5f, 0, 1};
    ps->settings.colorOverLifetime = {{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
    emitter->transform()->SetLocalPosition({1, 2, 3});
    ps->Emit(1);
    Steps(4);  // half its life
    Drawn d = Draw();
    ASSERT_EQ(d.p.size(), 1u);
    // Velocity is updated before position, so step k moves the particle by 10 * dt * dt * k. Four
    // steps add up to 10 * 0.015625 * 10 = 1.5625, leaving y at 0.4375. Moving first and
    // accelerating afterwards would give the sum 0 + 1 + 2 + 3 instead.
    EXPECT_NEAR(d.p[0].y, 2 - 10 * (0.125f * 0.125f) * (1 + 2 + 3 + 4), 1e-4f);
    EXPECT_NEAR(d.s[0], 0.2f, 1e-5f);
    EXPECT_EQ(d.c[0], Color(1, 0.5f, 0, 0.5f));

    // World space: the particle stays behind when the emitter moves.
    emitter->transform()->SetLocalPosition({11, 2, 3});
    EXPECT_NEAR(Draw().p[0].x, 1, 1e-5f);

    // Local space: it moves with the emitter, and gravity still pulls down in the world.
    ps->Clear();
    ps->settings.space = ParticleSpace::Local;
    emitter->transform()->SetLocalRotation(Quat::AngleAxis(90, {0, 0, 1}));
    ps->Emit(1);
    Steps(1);
    emitter->transform()->SetLocalPosition({21, 2, 3});
    d = Draw();
    // The emitter is turned 90 degrees about Z, so gravity applied in its local axes would push
    // the particle along X; x staying at 21 shows that it does not.
    EXPECT_NEAR(d.p[0].x, 21, 1e-4f);
    EXPECT_NEAR(d.p[0].y, 2 - 10 * 0.125f * 0.125f, 1e-4f);
}

TEST_F(ParticleFixture, EmitsInsideTheConeAroundForward) {
    ps->settings.coneAngle = 10;
    ps->settings.speedMin = ps->settings.speedMax = 1;
    emitter->transform()->SetLocalRotation(Quat::AngleAxis(90, {0, 1, 0}));  // forward is -X
    ps->Emit(300);
    // The emitter stands at the origin, so after one tiny step a particle's normalised position is
    // its direction of flight.
    Steps(1, 1e-3f);
    Drawn d = Draw();
    ASSERT_EQ(d.p.size(), 300u);
    float widest = 0;
    for (const Vec3& p : d.p) {
        const Vec3 dir = p.Normalized();
        // Rounding can lift the dot product of two unit vectors just above 1, where acos returns
        // NaN, hence the clamp.
        widest = std::max(widest, std::acos(std::min(1.0f, Dot(dir, {-1, 0, 0}))) * kRad2Deg);
    }
    EXPECT_LE(widest, 10.01f);
    EXPECT_GT(widest, 7.0f);  // the cone is used, not just its axis
}

TEST_F(ParticleFixture, PlaysOnAwakeAndRunsInTheScene) {
    auto original = GameObject::CreateDetached("Splash");
    auto* tmpl = original->AddComponent<ParticleSystem>();
    tmpl->settings.rateOverTime = 0;
    tmpl->settings.bursts = {{0, 12}};
    tmpl->settings.looping = false;
    EXPECT_FALSE(tmpl->IsPlaying());  // templates outside a scene get no lifecycle
    // The copy takes over the template's settings, and playOnAwake, left at its default here,
    // starts it as it enters the scene without a call to Play.
    GameObject* copy = scene.Instantiate(*original);
    auto* live = copy->GetComponent<ParticleSystem>();
    EXPECT_TRUE(live->IsPlaying());
    live->Simulate(0.1f);
    // A burst due at time 0 fires within the first simulated step, whatever its length.
    EXPECT_EQ(live->ParticleCount(), 12u);
}

}  // namespace
