#pragma once
// The water jet: the particle effects under it, played and stopped together, with the spray's
// loop sound.

#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class WaterEffect : public Engine::ComponentBase<WaterEffect> {
public:
    // Plays every effect in order and starts the "Wash_sound" loop.
    void StartEffect();
    // Stops every effect (live drops finish their flight) and the loop.
    void StopEffect();

    // Fills the list with every particle effect under this object, itself included.
    void CollectParticles();
    const std::vector<Engine::Ref<Engine::ParticleSystem>>& Particles() const { return _particles; }

    void RemapReferences(const Engine::CloneMap& map) override {
        for (auto& p : _particles) map.Remap(p);
    }

private:
    std::vector<Engine::Ref<Engine::ParticleSystem>> _particles;
};
