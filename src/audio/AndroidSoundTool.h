#pragma once
// The effect plugin "com.plugins.lumo.vibrator.AudioCenter" behind the Java bridge: effects are
// loaded into it once ("loadSound" of "<name>.<type>" answers an id) and played by id. The plugin
// object is made once, with (10, the host activity). Effects always reach the plugin at volume
// 1.0 and priority 1, and only while the sound switch is on. Main thread only.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/singleton/ScenoSingleton.h"
#include "java/JavaClass.h"

class AndroidSoundTool : public ScenoSingleton<AndroidSoundTool> {
public:
    static constexpr const char* kPluginClass = "com.plugins.lumo.vibrator.AudioCenter";

    // Takes the host activity from the player class and creates the plugin object; later calls
    // keep the object made first.
    void Initialize() override;

    // The plugin's id for `soundName`, loading "<soundName>.<typeStr>" only when it is not loaded.
    int32_t LoadSound(std::string_view soundName, std::string_view typeStr);
    void LoadSound(const std::vector<std::string>& names, std::string_view typeStr);
    // Plays a loaded effect while sound is on; `priority` does not reach the plugin.
    void PlaySound(const std::string& soundName, int priority);
    void PlaySound(int32_t soundId, float volume, int32_t priority);
    // -1 when the name was never loaded (or was unloaded).
    int32_t GetSoundId(const std::string& name) const;
    void UnloadSound(const std::string& name);
    void UnloadSound(int32_t soundId);

    const Engine::Java::JavaObject& SoundObject() const { return soundObj; }

private:
    std::optional<Engine::Java::JavaClass> lumoActivityClass;
    Engine::Java::JavaObject activityObj;
    Engine::Java::JavaObject soundObj;
    std::map<std::string, int32_t, std::less<>> _soundMap;
};
