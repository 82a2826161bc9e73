#pragma once
// CPU particles drawn as camera-facing billboards. An emitter sends particles out of a cone
// around its object's forward axis (local -Z) at a rate per second and in bursts, for a cycle of
// `duration` seconds (repeated when looping). Each particle lives for its lifetime, moves with
// its start speed, falls with gravity, and changes size and colour over its life.
//
//   auto* jet = nozzle->AddComponent<Engine::ParticleSystem>();
//   jet->settings.rateOverTime = 120;
//   jet->settings.coneAngle = 4;
//   jet->Play();   ...   jet->Stop();   // live particles finish their lives
//
// Simulation runs in Update by game time (or by hand with Simulate). Drawing: BuildBillboards
// gives world-space centres, sizes and colours, ready for the renderer's billboard batch.
// World space: particles stay where they were emitted when the emitter moves. Local space: they
// move with it. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

enum class ParticleSpace { Local, World };

struct ParticleBurst {
    float time = 0;  // seconds into the cycle
    int count = 0;
};

// Value of a curve at `t` (0..1 of a particle's life), linear between keys; empty curve: 1.
struct CurveKey {
    float t = 0;
    float value = 1;
};
struct ColorKey {
    float t = 0;
    Color color{};
};

struct ParticleSettings {
    float duration = 1;  // one emission cycle, seconds
    bool looping = true;
    float startDelay = 0;
    bool playOnAwake = true;
    float lifetimeMin = 1, lifetimeMax = 1;
    float speedMin = 5, speedMax = 5;
    float sizeMin = 0.1f, sizeMax = 0.1f;
    Color startColor = Color::White();
    // Acceleration in world space, units per second squared.
    Vec3 gravity{0, 0, 0};
    float rateOverTime = 10;  // particles per second
    std::vector<ParticleBurst> bursts;
    float coneAngle = 25;  // half angle, degrees
    float coneRadius = 0;  // particles start on a disc of this radius around the object
    ParticleSpace space = ParticleSpace::World;
    int maxParticles = 1000;
    std::vector<CurveKey> sizeOverLifetime;   // multiplies the start size
    std::vector<ColorKey> colorOverLifetime;  // multiplies the start colour
    uint32_t seed = 0x2545F491u;
    bool additive = false;  // additive blending when drawn
};

class ParticleSystem : public ComponentBase<ParticleSystem> {
public:
    ParticleSettings settings;

    // Starts emitting from the beginning of a cycle (continues when already playing).
    void Play();
    // Stops emitting; live particles finish their lives.
    void Stop();
    // Removes every live particle (emission goes on if playing).
    void Clear();
    // Emitting.
    bool IsPlaying() const { return _playing; }
    // Emitting or with live particles.
    bool IsAlive() const { return _playing || !_age.empty(); }
    size_t ParticleCount() const { return _age.size(); }
    // Emits `count` particles now, playing or not.
    void Emit(int count);

    // One simulation step of `dt` seconds: ageing, motion, then emission.
    void Simulate(float dt);
    // Centres (world space), edge lengths and colours of the live particles; the arrays are
    // overwritten.
    void BuildBillboards(std::vector<Vec3>& positions, std::vector<float>& sizes,
                         std::vector<Color>& colors) const;

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    float NextRandom();  // uniform in [0, 1)
    void EmitOne(float preAge);
    void Remove(size_t i);

    bool _playing = false;
    float _time = 0;      // seconds since Play, the start delay included
    float _emitDebt = 0;  // fractional particles owed by the rate
    uint32_t _rng = 0;
    // Struct of arrays: the update streams through each.
    std::vector<Vec3> _position, _velocity;  // in the simulation space
    std::vector<float> _age, _lifetime, _size;
    mutable std::vector<Vec3> _drawPositions;
    mutable std::vector<float> _drawSizes;
    mutable std::vector<Color> _drawColors;
};

float EvaluateCurve(const std::vector<CurveKey>& curve, float t);
Color EvaluateGradient(const std::vector<ColorKey>& gradient, float t);

}  // namespace Engine
