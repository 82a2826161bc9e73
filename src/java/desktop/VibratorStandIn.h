#pragma once
// Desktop stand-in for the vibration plugin "com.plugins.lumo.vibrator.VibratorActivity":
// static "getInstance"(String) answers one shared object whose "StartShock"(long ms, int
// amplitude) rumbles the first connected game controller, if there is one, and always records
// the pulse (kept in memory and written to the log at debug level, off by default, as
// "VibratorActivity.StartShock(<ms>, <amplitude>)"), so tests and tools can count pulses on a
// machine without any device.
//
// InstallVibratorStandIn() registers the class with a fresh object (InstallDesktopPlatform calls
// it; tests call it again for a clean object).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "java/desktop/StandIn.h"

namespace Engine::Java::Desktop {

struct VibratorPulse {
    int64_t milliseconds = 0;
    int32_t amplitude = 0;
    float time = 0;  // game time of the call
};

class VibratorStandIn : public StandInObject {
public:
    static constexpr const char* kClassName = "com.plugins.lumo.vibrator.VibratorActivity";

    VibratorStandIn();
    ~VibratorStandIn() override;

    void StartShock(int64_t milliseconds, int32_t amplitude);

    const std::vector<VibratorPulse>& Pulses() const { return _pulses; }
    void ClearPulses() { _pulses.clear(); }
    // The names "getInstance" was called with, in order.
    const std::vector<std::string>& InstanceRequests() const { return _instanceRequests; }
    // Whether the last pulse reached a controller.
    bool LastPulseRumbled() const { return _lastRumbled; }

private:
    friend std::shared_ptr<VibratorStandIn> InstallVibratorStandIn();
    struct Controller;

    std::vector<VibratorPulse> _pulses;
    std::vector<std::string> _instanceRequests;
    std::unique_ptr<Controller> _controller;
    bool _lastRumbled = false;
};

// Registers the class with a new shared object and returns that object.
std::shared_ptr<VibratorStandIn> InstallVibratorStandIn();

}  // namespace Engine::Java::Desktop
