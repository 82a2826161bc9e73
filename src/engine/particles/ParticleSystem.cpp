/*
 * Simulates particles on the CPU and turns them into billboards. One particle is spread over five
 * parallel arrays that grow, shrink and clear together, so an index means the same particle in
 * each. Update moves the living particles and then emits new ones; LateUpdate evaluates size and
 * colour over life and submits the result. Emission draws from one random state, so the order of
 * draws decides what a seed produces.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/particles/ParticleDraw.h"
#include "engine/scene/GameObject.h"
#include "engine/time/GameClock.h"

namespace Engine {

// Stops at the first key at or past t, so keys must be sorted by time; outside them the nearest
// end value holds. With keys (0, 1) and (0.5, 3), t = 0.25 gives f = 0.5 and the result 2.
float EvaluateCurve(const std::vector<CurveKey>& curve, float t) {
    if (curve.empty()) return 1;
    if (t <= curve.front().t) return curve.front().value;
    for (size_t i = 1; i < curve.size(); ++i)
        if (t <= curve[i].t) {
            const float span = curve[i].t - curve[i - 1].t;
            const float f = span > 0 ? (t - curve[i - 1].t) / span : 1;
            return LerpF(curve[i - 1].value, curve[i].value, f);
        }
    return curve.back().value;
}

Color EvaluateGradient(const std::vector<ColorKey>& gradient, float t) {
    if (gradient.empty()) return Color::White();
    if (t <= gradient.front().t) return gradient.front().color;
    for (size_t i = 1; i < gradient.size(); ++i)
        if (t <= gradient[i].t) {
            const float span = gradient[i].t - gradient[i - 1].t;
            const float f = span > 0 ? (t - gradient[i - 1].t) / span : 1;
            return Lerp(gradient[i - 1].color, gradient[i].color, f);
        }
    return gradient.back().color;
}

void ParticleSystem::Awake() {
    if (settings.playOnAwake) Play();
}

void ParticleSystem::Play() {
    if (_playing) return;
    _playing = true;
    _time = 0;
    _emitDebt = 0;
    // Seeds only a zero state, so a restart continues the sequence instead of replaying it.
    // Xorshift can't leave zero, hence the fallback to 1.
    if (_rng == 0) _rng = settings.seed ? settings.seed : 1u;
}

void ParticleSystem::Stop() {
    _playing = false;
}

void ParticleSystem::Clear() {
    _position.clear();
    _velocity.clear();
    _age.clear();
    _lifetime.clear();
    _size.clear();
}

float ParticleSystem::NextRandom() {
    if (_rng == 0) _rng = settings.seed ? settings.seed : 1u;
    uint32_t s = _rng;
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    _rng = s;
    // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216, never 1.
    return (s >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne(0);
}

void ParticleSystem::EmitOne(float preAge) {
    if (static_cast<int>(_age.size()) >= std::max(settings.maxParticles, 0)) return;
    const ParticleSettings& s = settings;
    // Direction inside the cone around local -Z, uniform over the cap's solid angle.
    const float cosMax = std::cos(Clamp(s.coneAngle, 0.0f, 180.0f) * kDeg2Rad);
    // An even spread needs a uniform cosine, not a uniform angle: a 60 degree cone draws from 1
    // down to 0.5.
    const float cosT = LerpF(1.0f, cosMax, NextRandom());
    const float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
    const float phi = 2 * kPi * NextRandom();
    Vec3 dir{sinT * std::cos(phi), sinT * std::sin(phi), -cosT};
    // The square root keeps the density even over the disc; a plain random radius would crowd the
    // centre.
    const float r = s.coneRadius * std::sqrt(NextRandom());
    const float psi = 2 * kPi * NextRandom();
    Vec3 start{r * std::cos(psi), r * std::sin(psi), 0};

    const float speed = LerpF(s.speedMin, s.speedMax, NextRandom());
    // The floor keeps lifetimes above zero, since BuildBillboards divides by them.
    const float life = std::max(LerpF(s.lifetimeMin, s.lifetimeMax, NextRandom()), 1e-4f);
    const float size = LerpF(s.sizeMin, s.sizeMax, NextRandom());
    Vec3 velocity = dir * speed;
    Vec3 gravity = s.gravity;
    // World particles are converted once, here. Local ones stay in object space, so gravity is
    // turned into that space instead.
    if (s.space == ParticleSpace::World && transform()) {
        start = transform()->TransformPoint(start);
        velocity = transform()->TransformDirection(velocity);
    } else if (transform()) {
        gravity = transform()->InverseTransformDirection(gravity);
    }
    if (preAge >= life) return;
    // Particles emitted during a step start spread over it, not bunched at its end.
    _position.push_back(start + velocity * preAge + gravity * (0.5f * preAge * preAge));
    _velocity.push_back(velocity + gravity * preAge);
    _age.push_back(preAge);
    _lifetime.push_back(life);
    _size.push_back(size);
}

// Fills slot i with the last particle, which avoids shifting the arrays but changes their order.
// Needs at least one particle.
void ParticleSystem::Remove(size_t i) {
    const size_t last = _age.size() - 1;
    _position[i] = _position[last];
    _velocity[i] = _velocity[last];
    _age[i] = _age[last];
    _lifetime[i] = _lifetime[last];
    _size[i] = _size[last];
    _position.pop_back();
    _velocity.pop_back();
    _age.pop_back();
    _lifetime.pop_back();
    _size.pop_back();
}

void ParticleSystem::Simulate(float dt) {
    if (!std::isfinite(dt) || dt <= 0) return;
    const ParticleSettings& s = settings;

    Vec3 gravity = s.gravity;
    if (s.space == ParticleSpace::Local && transform())
        gravity = transform()->InverseTransformDirection(gravity);
    for (size_t i = 0; i < _age.size();) {
        _age[i] += dt;
        if (_age[i] >= _lifetime[i]) {
            // Slot i now holds a different particle, so i must not advance.
            Remove(i);
            continue;
        }
        _velocity[i] += gravity * dt;
        _position[i] += _velocity[i] * dt;
        ++i;
    }

    // Emission follows the motion loop because new particles already carry their pre-age and must
    // not be aged by dt again.
    if (!_playing) return;
    const float before = _time;
    _time += dt;
    const float duration = std::max(s.duration, 1e-3f);
    // Emission time of this step, measured in cycle time from the end of the start delay.
    float from = before - s.startDelay, to = _time - s.startDelay;
    if (to <= 0) return;
    // A step from 0.4 to 0.6 with a delay of 0.5 emits only for 0 to 0.1.
    from = std::max(from, 0.0f);
    if (!s.looping) to = std::min(to, duration);

    // Rate: whole particles owed over the step, spread across it.
    const float span = to - from;
    // At 10 per second, a span of 0.25 adds 2.5 to an empty debt: two particles with pre-ages
    // 0.125 and 0, and 0.5 carried over.
    _emitDebt += std::max(s.rateOverTime, 0.0f) * span;
    const int n = static_cast<int>(_emitDebt);
    _emitDebt -= n;
    for (int k = 0; k < n; ++k) EmitOne(span * (1.0f - (k + 1.0f) / n));

    // Bursts fire once per cycle when their time lies in [from, to); a one-shot system's burst
    // at the very end of its cycle fires in the last step.
    const bool lastStep = !s.looping && to >= duration;
    for (const ParticleBurst& b : s.bursts) {
        const float bt = Clamp(b.time, 0.0f, duration);
        // Finds the first repeat not before from. With duration 1, burst time 0.25 and a step from
        // 1.1 to 1.3, cycle 1 fires at 1.25 with pre-age 0.05; cycle 2 at 2.25 is outside and ends
        // the loop.
        const double firstCycle =
            s.looping ? std::max(0.0, std::ceil(double(from - bt) / duration)) : 0;
        const double lastCycle = s.looping ? 1e9 : 0;
        for (double c = firstCycle; c <= lastCycle; c += 1) {
            const float at = static_cast<float>(c * duration + bt);
            const bool inside = at >= from && (at < to || (lastStep && at <= to));
            if (!inside) break;
            for (int k = 0; k < b.count; ++k) EmitOne(to - at);
        }
    }

    if (!s.looping && _time - s.startDelay >= duration) _playing = false;
}

void ParticleSystem::BuildBillboards(std::vector<Vec3>& positions, std::vector<float>& sizes,
                                     std::vector<Color>& colors) const {
    const size_t n = _age.size();
    positions.resize(n);
    sizes.resize(n);
    colors.resize(n);
    const bool local = settings.space == ParticleSpace::Local && transform();
    for (size_t i = 0; i < n; ++i) {
        const float t = _age[i] / _lifetime[i];
        positions[i] = local ? transform()->TransformPoint(_position[i]) : _position[i];
        sizes[i] = _size[i] * EvaluateCurve(settings.sizeOverLifetime, t);
        colors[i] = settings.startColor * EvaluateGradient(settings.colorOverLifetime, t);
    }
}

void ParticleSystem::Update() {
    Simulate(GameClock::DeltaTime());
}

void ParticleSystem::LateUpdate() {
    if (_age.empty()) return;
    // The member arrays keep their capacity between frames, which saves reallocating them for each
    // draw.
    BuildBillboards(_drawPositions, _drawSizes, _drawColors);
    SubmitParticleBillboards(_drawPositions, _drawSizes, _drawColors, gameObject()->Layer(),
                             settings.additive);
}

}  // namespace Engine
