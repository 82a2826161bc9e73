#pragma once
// Template readers for the engine's ray-cast, animation, particle and audio components:
// "MeshCollider", "BoxCollider", "SphereCollider", "Animator", "ParticleSystem", "AudioSource".
// Registered with the component registry by this call (repeated calls are harmless).
//
// Properties (all optional):
//   MeshCollider    "mesh": mesh path (else the object's MeshFilter mesh)
//   BoxCollider     "center": [x,y,z], "size": [x,y,z]
//   SphereCollider  "center": [x,y,z], "radius": r
//   Animator        "controller": controller JSON (see AnimatorController.h) or a text resource
//                   path holding it; "speed"
//   ParticleSystem  "duration", "looping", "startDelay", "playOnAwake", "lifetime": [min,max],
//                   "speed": [min,max], "size": [min,max], "startColor", "gravity": [x,y,z],
//                   "rate", "bursts": [[time,count],...], "coneAngle", "coneRadius",
//                   "space": "World"|"Local", "maxParticles", "sizeOverLifetime": [[t,v],...],
//                   "colorOverLifetime": [[t,colour],...], "seed", "additive"
//   AudioSource     "loop", "volume", "mute", "playOnAwake" (clips are set by code)

namespace Engine {

void RegisterExtrasComponentReaders();

}  // namespace Engine
