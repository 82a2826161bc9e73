/*
 * Plays short effects through a Java plugin object, keeping a map from effect name to the plugin's
 * id. Initialize has to run first, since loading, playing and unloading all call soundObj; a name
 * must then be loaded before it can be played.
 */
#include "audio/AndroidSoundTool.h"

#include "audio/SoundManager.h"
#include "java/HostPlayer.h"

namespace {

// A missing sound manager counts as switched off.
bool SoundSwitchOn() {
    SoundManager* manager = SoundManager::Instance();
    return manager && manager->SoundOn();
}

}  // namespace

void AndroidSoundTool::Initialize() {
    if (soundObj) return;
    lumoActivityClass.emplace(Engine::Java::kPlayerClassName);
    activityObj =
        lumoActivityClass->GetStatic<Engine::Java::JavaObject>(Engine::Java::kPlayerActivityField);
    soundObj = Engine::Java::JavaClass(kPluginClass).New(int32_t{10}, activityObj);
}

int32_t AndroidSoundTool::LoadSound(std::string_view soundName, std::string_view typeStr) {
    // The key is the name without its type: after "click" is loaded as "mp3", asking for "click"
    // as "wav" returns the first id and loads nothing.
    if (auto it = _soundMap.find(soundName); it != _soundMap.end()) return it->second;
    std::string file(soundName);
    file += '.';
    file += typeStr;
    // The plugin's answer is kept as it is.
    const int32_t id = soundObj.Call<int32_t>("loadSound", file);
    _soundMap.emplace(std::string(soundName), id);
    return id;
}

void AndroidSoundTool::LoadSound(const std::vector<std::string>& names, std::string_view typeStr) {
    for (const std::string& name : names) LoadSound(name, typeStr);
}

void AndroidSoundTool::PlaySound(const std::string& soundName, int /*priority*/) {
    if (!SoundSwitchOn()) return;
    const int32_t id = GetSoundId(soundName);
    if (id == -1) return;  // never loaded: nothing to play
    PlaySound(id, 1.0f, 1);
}

void AndroidSoundTool::PlaySound(int32_t soundId, float volume, int32_t priority) {
    soundObj.Call<void>("playSound", soundId, volume, priority);
}

int32_t AndroidSoundTool::GetSoundId(const std::string& name) const {
    auto it = _soundMap.find(name);
    return it == _soundMap.end() ? -1 : it->second;
}

void AndroidSoundTool::UnloadSound(const std::string& name) {
    auto it = _soundMap.find(name);
    if (it == _soundMap.end()) return;
    // The id is copied out first because erasing invalidates the iterator. With the entry gone,
    // GetSoundId answers -1 and a later LoadSound asks the plugin again.
    const int32_t id = it->second;
    _soundMap.erase(it);
    UnloadSound(id);
}

void AndroidSoundTool::UnloadSound(int32_t soundId) {
    soundObj.Call<void>("unloadSound", soundId);
}
