#include "java/desktop/AudioCenterStandIn.h"

#include "engine/log/Log.h"
#include "engine/resources/ResourceStore.h"

namespace Engine::Java::Desktop {

// One loaded effect file.
struct AudioCenterStandIn::Effect {
    std::string file;
    std::filesystem::path path;
};

AudioCenterStandIn::AudioCenterStandIn(int32_t maxStreams, JavaObject activity)
    : StandInObject(kClassName), _maxStreams(maxStreams), _activity(std::move(activity)) {
    Method("loadSound", this, &AudioCenterStandIn::loadSound);
    Method("playSound", this, &AudioCenterStandIn::playSound);
    Method("unloadSound", this, &AudioCenterStandIn::unloadSound);
}

AudioCenterStandIn::~AudioCenterStandIn() = default;

int32_t AudioCenterStandIn::loadSound(const std::string& file) {
    _calls.push_back({"loadSound", nlohmann::json::array({file})});
    std::optional<std::filesystem::path> path =
        ResourceStore::Instance().RawAssetPath("Sound/" + file);
    if (!path) return 0;
    const int32_t id = _nextId++;
    _effects[id] = std::make_unique<Effect>(Effect{file, *path});
    return id;
}

void AudioCenterStandIn::playSound(int32_t soundId, float volume, int32_t priority) {
    _calls.push_back({"playSound", nlohmann::json::array({soundId, volume, priority})});
    auto it = _effects.find(soundId);
    if (it == _effects.end()) return;
    ++_played;
}

void AudioCenterStandIn::unloadSound(int32_t soundId) {
    _calls.push_back({"unloadSound", nlohmann::json::array({soundId})});
    _effects.erase(soundId);
}

std::vector<int32_t> AudioCenterStandIn::LoadedIds() const {
    std::vector<int32_t> ids;
    for (const auto& [id, effect] : _effects) ids.push_back(id);
    return ids;
}

void InstallAudioCenterStandIn() {
    auto cls = std::make_shared<StandInClass>(AudioCenterStandIn::kClassName);
    cls->Constructor<int32_t, JavaObject>([](int32_t maxStreams, JavaObject activity) {
        return std::make_shared<AudioCenterStandIn>(maxStreams, std::move(activity));
    });
    ClassRegistry::Instance().Register(std::move(cls));
}

}  // namespace Engine::Java::Desktop

// Reached only by class name through the bridge: the audio library asks the linker to keep this
// file by this symbol, and linking it registers the class.
extern "C" {
extern const int wash_audio_center_stand_in;
const int wash_audio_center_stand_in = (Engine::Java::Desktop::InstallAudioCenterStandIn(), 1);
}
