#pragma once
// Desktop stand-in for the effect plugin "com.plugins.lumo.vibrator.AudioCenter".
//
//   new AudioCenter(int maxStreams, Object activity)
//   int  loadSound(String file)        "btn1.mp3": the raw asset "Sound/btn1.mp3"; answers a new
//                                      id (1, 2, ...), or 0 when the file cannot be loaded (logged)
//   void playSound(int id, float volume, int priority)
//                                      plays the effect once; an unknown id plays nothing
//   void unloadSound(int id)           frees the effect; its id is never handed out again
//
// At most maxStreams effects sound at once; a further one replaces the oldest. Every call is
// kept in memory (Calls()), in the form the bridge made it.
//
// InstallAudioCenterStandIn() registers the class (InstallDesktopPlatform calls it). Objects made
// by the constructor are reachable through the handle the game holds.

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "java/JavaValue.h"
#include "java/desktop/StandIn.h"

namespace Engine::Java::Desktop {

struct PluginCall {
    std::string method;
    nlohmann::json args;  // in Java parameter order
};

class AudioCenterStandIn : public StandInObject {
public:
    static constexpr const char* kClassName = "com.plugins.lumo.vibrator.AudioCenter";

    AudioCenterStandIn(int32_t maxStreams, JavaObject activity);
    ~AudioCenterStandIn() override;

    int32_t loadSound(const std::string& file);
    void playSound(int32_t soundId, float volume, int32_t priority);
    void unloadSound(int32_t soundId);

    int32_t MaxStreams() const { return _maxStreams; }
    const JavaObject& Activity() const { return _activity; }
    const std::vector<PluginCall>& Calls() const { return _calls; }
    void ClearCalls() { _calls.clear(); }
    // Ids currently loaded, and how many effects were started so far.
    std::vector<int32_t> LoadedIds() const;
    int PlayedCount() const { return _played; }

private:
    struct Effect;

    int32_t _maxStreams;
    JavaObject _activity;
    int32_t _nextId = 1;
    int _played = 0;
    std::map<int32_t, std::unique_ptr<Effect>> _effects;
    std::vector<int> _streams;  // mixer channels of the effects started, oldest first
    std::vector<PluginCall> _calls;
};

void InstallAudioCenterStandIn();

}  // namespace Engine::Java::Desktop
