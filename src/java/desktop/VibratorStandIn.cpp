/*
 * Records each vibration pulse and, where it can, plays it on a game controller through SDL.
 * Installing registers a class whose getInstance hands out one shared object. SDL's controller
 * subsystem is only started by the first pulse with a positive length and strength.
 */
#include "java/desktop/VibratorStandIn.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/time/GameClock.h"

namespace Engine::Java::Desktop {

// The first attached game controller, opened on the first pulse and dropped when unplugged.
struct VibratorStandIn::Controller {
    bool subsystemUp = false;
    SDL_GameController* pad = nullptr;

    // The pad must be closed before the subsystem that owns it is shut down.
    ~Controller() {
        if (pad) SDL_GameControllerClose(pad);
        if (subsystemUp) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    // Keeps an open pad while it is attached; otherwise it closes the old one and searches again,
    // so a controller plugged in later is found by the next pulse. Returns null if SDL cannot
    // start or nothing opens.
    SDL_GameController* Find() {
        if (!subsystemUp) {
            if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return nullptr;
            subsystemUp = true;
        }
        if (pad && !SDL_GameControllerGetAttached(pad)) {
            SDL_GameControllerClose(pad);
            pad = nullptr;
        }
        if (pad) return pad;
        SDL_GameControllerUpdate();
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (!SDL_IsGameController(i)) continue;
            pad = SDL_GameControllerOpen(i);
            if (pad) break;
        }
        return pad;
    }
};

VibratorStandIn::VibratorStandIn() : StandInObject(kClassName) {
    Method<void, int64_t, int32_t>(
        "StartShock", [this](int64_t ms, int32_t amplitude) { StartShock(ms, amplitude); });
}

// Defaulted here, where Controller is a complete type, as the unique_ptr needs that to delete it.
VibratorStandIn::~VibratorStandIn() = default;

void VibratorStandIn::StartShock(int64_t milliseconds, int32_t amplitude) {
    _pulses.push_back({milliseconds, amplitude, GameClock::Time()});
    Log::Debug("VibratorActivity.StartShock(" + std::to_string(milliseconds) + "," +
               std::to_string(amplitude) + ")");
    // Cleared before the early return, so a pulse of zero length does not keep the previous
    // pulse's result.
    _lastRumbled = false;
    if (milliseconds <= 0 || amplitude <= 0) return;
    if (!_controller) _controller = std::make_unique<Controller>();
    if (SDL_GameController* pad = _controller->Find()) {
        // Phone amplitudes run 1..255; a controller motor takes 0..65535.
        const auto strength = static_cast<Uint16>(std::min<int32_t>(amplitude, 255) * 257);
        const auto duration = static_cast<Uint32>(std::min<int64_t>(milliseconds, 10'000));
        // Both motors get the same strength: amplitude 128 gives 128 * 257 = 32896, and 255 or
        // more gives 65535. A pulse of 60000 ms rumbles for 10000 but is recorded in full.
        _lastRumbled = SDL_GameControllerRumble(pad, strength, strength, duration) == 0;
    }
}

std::shared_ptr<VibratorStandIn> InstallVibratorStandIn() {
    auto instance = std::make_shared<VibratorStandIn>();
    auto cls = std::make_shared<StandInClass>(VibratorStandIn::kClassName);
    // The lambda's shared pointer keeps the object alive while the class exists, and every name
    // gets that same object.
    cls->StaticMethod<JavaObject, std::string>("getInstance", [instance](const std::string& name) {
        instance->_instanceRequests.push_back(name);
        return JavaObject(instance);
    });
    ClassRegistry::Instance().Register(std::move(cls));
    return instance;
}

}  // namespace Engine::Java::Desktop
