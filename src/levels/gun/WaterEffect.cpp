/*
 * Plays and stops the jet's particles along with its loop sound. CollectParticles must run first,
 * as an empty list leaves only the sound.
 */
#include "levels/gun/WaterEffect.h"

#include "audio/SoundConst.h"
#include "audio/SoundManager.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/GameObject.h"

void WaterEffect::CollectParticles() {
    // Emptied first so that collecting again does not list an effect twice.
    _particles.clear();
    for (Engine::ParticleSystem* p :
         gameObject()->GetComponentsInChildren<Engine::ParticleSystem>(true))
        _particles.emplace_back(p);
}

void WaterEffect::StartEffect() {
    for (const auto& p : _particles)
        if (Engine::ParticleSystem* system = p.Get()) system->Play();
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayLoopSound(Const::Sound::Water);
}

void WaterEffect::StopEffect() {
    for (const auto& p : _particles)
        if (Engine::ParticleSystem* system = p.Get()) system->Stop();
    if (SoundManager* sound = SoundManager::Instance()) sound->StopLoopSound(Const::Sound::Water);
}
