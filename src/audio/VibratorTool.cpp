#include "audio/VibratorTool.h"

#include <string>

#include "audio/SoundConst.h"
#include "engine/settings/SettingsStore.h"

void VibratorTool::Awake() {
    ScenoSingleton<VibratorTool>::Awake();
    _vibatorState = Engine::SettingsStore::Instance().GetInt(Const::key_VibatorState, 1) == 1;
    IniAnroid();
    _needVivrate = 0;
}

void VibratorTool::IniAnroid() {
    if (jo) return;
    jc.emplace(kPluginClass);
    jo = jc->CallStatic<Engine::Java::JavaObject>("getInstance", std::string("Main"));
}

void VibratorTool::StartVibrator(int64_t time, int32_t amplitude) {
    // The values always follow the latest request, armed or not.
    vTime = time;
    vAmplitude = amplitude;
    if (_vibatorState && _needVivrate <= 0) _needVivrate = 2;
}

void VibratorTool::Update() {
    if (_needVivrate <= 0) return;
    // A pulse armed before the switch went off is dropped: with the switch off nothing vibrates.
    if (_needVivrate == 2 && _vibatorState) SetVibrator(vTime, vAmplitude);
    --_needVivrate;
}

void VibratorTool::SetVibrator(int64_t /*time*/, int32_t /*amplitude*/) {
    IniAnroid();
    jo.Call<void>("StartShock", vTime, vAmplitude);
}

void VibratorTool::SetVibatorState(bool state) {
    _vibatorState = state;
    Engine::SettingsStore::Instance().SetInt(Const::key_VibatorState, state ? 1 : 0);
}
