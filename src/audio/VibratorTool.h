#pragma once
// Short vibration pulses through the plugin "com.plugins.lumo.vibrator.VibratorActivity", and the
// player's vibration switch ("key_VibatorState": 1 on, 0 off, a missing key on, anything else
// off).
//
// Requests are coalesced: StartVibrator only arms a pulse when none is pending or cooling down,
// and the pulse goes out at the next frame update with the duration and amplitude of the last
// request made before it. The update after a pulse is a cool-down, so at least two updates lie
// between two pulses. With the switch off no call reaches the plugin. Main thread only.

#include <cstdint>
#include <optional>

#include "framework/singleton/ScenoSingleton.h"
#include "java/JavaClass.h"

class VibratorTool : public ScenoSingleton<VibratorTool> {
public:
    static constexpr const char* kPluginClass = "com.plugins.lumo.vibrator.VibratorActivity";

    void StartVibrator(int64_t time, int32_t amplitude);
    // Sends the stored pulse (vTime, vAmplitude); the arguments are not used.
    void SetVibrator(int64_t time, int32_t amplitude);
    void SetVibatorState(bool state);
    bool GetVibatorState() const { return _vibatorState; }
    // Obtains the plugin object if not yet done.
    void IniAnroid();

    int32_t PendingCountdown() const { return _needVivrate; }
    int64_t vTime = 50;
    int32_t vAmplitude = 50;

protected:
    // Reads the switch and obtains the plugin object.
    void Awake() override;
    void Update() override;

private:
    std::optional<Engine::Java::JavaClass> jc;
    Engine::Java::JavaObject jo;
    bool _vibatorState = true;
    // 0 idle, 2 a pulse goes out at the next update, 1 cooling down for one update.
    int32_t _needVivrate = 0;
};
