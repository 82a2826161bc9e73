/*
 * Keeps loaded effects in a map by id and plays them on mixer channels claimed with this object as
 * owner. _streams lists those channels in start order, but an entry can outlive its sound, so
 * ownership is checked before a channel counts as ours. Effects must stay in the map while a
 * channel may still read their samples.
 */
#include "java/desktop/AudioCenterStandIn.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClipLoader.h"
#include "engine/audio/AudioDevice.h"
#include "engine/log/Log.h"
#include "engine/resources/ResourceStore.h"

namespace Engine::Java::Desktop {

// One loaded effect: decoded at once, as short effects are small.
struct AudioCenterStandIn::Effect {
    std::string file;
    std::shared_ptr<AudioClip> clip;
};

namespace {

// The mixer's volume scale runs 0..128.
int MixerVolume(float volume) {
    // Written as a negated test so that NaN also gives 0. Otherwise 0.5 becomes 64, and anything
    // above 1 is capped at 128.
    if (!(volume > 0)) return 0;
    return static_cast<int>(std::lround(std::min(volume, 1.0f) * 128));
}

}  // namespace

AudioCenterStandIn::AudioCenterStandIn(int32_t maxStreams, JavaObject activity)
    : StandInObject(kClassName), _maxStreams(maxStreams), _activity(std::move(activity)) {
    Method("loadSound", this, &AudioCenterStandIn::loadSound);
    Method("playSound", this, &AudioCenterStandIn::playSound);
    Method("unloadSound", this, &AudioCenterStandIn::unloadSound);
}

AudioCenterStandIn::~AudioCenterStandIn() {
    // The destructor body runs before the members are destroyed, so the channels are released
    // while the clips still exist.
    for (int ch : _streams) AudioDevice::Release(ch, this);
}

int32_t AudioCenterStandIn::loadSound(const std::string& file) {
    // Recorded before anything can fail, so calls that load nothing are listed too.
    _calls.push_back({"loadSound", nlohmann::json::array({file})});
    std::optional<std::filesystem::path> path =
        ResourceStore::Instance().RawAssetPath("Sound/" + file);
    if (!path) return 0;
    AudioLoadResult loaded = AudioClipLoader::LoadNow(path->string());
    if (!loaded.clip) return 0;
    // An id is used up only by a successful load. Loading the same file twice gives two ids, each
    // with its own entry.
    const int32_t id = _nextId++;
    _effects[id] = std::make_unique<Effect>(Effect{file, std::move(loaded.clip)});
    return id;
}

void AudioCenterStandIn::playSound(int32_t soundId, float volume, int32_t priority) {
    _calls.push_back({"playSound", nlohmann::json::array({soundId, volume, priority})});
    auto it = _effects.find(soundId);
    if (it == _effects.end() || !it->second->clip->IsLoaded()) return;
    ++_played;
    // Past maxStreams the oldest effect still sounding makes room.
    _streams.erase(std::remove_if(_streams.begin(), _streams.end(),
                                  [this](int ch) { return AudioDevice::ChannelOwner(ch) != this; }),
                   _streams.end());
    // Finished channels were dropped above, so they don't use up the limit. With a limit of 2 and
    // channels 3 and 5 sounding, 3 is released and 5 plays on. A limit of 0 or less means no limit
    // here.
    while (_maxStreams > 0 && static_cast<int32_t>(_streams.size()) >= _maxStreams) {
        AudioDevice::Release(_streams.front(), this);
        _streams.erase(_streams.begin());
    }
    const int channel =
        AudioDevice::PlayOnFreeChannel(it->second->clip->Chunk(), 0, MixerVolume(volume), this);
    if (channel < 0) return;
    // A finished effect's channel may come back to us: keep each channel once.
    _streams.erase(std::remove(_streams.begin(), _streams.end(), channel), _streams.end());
    _streams.push_back(channel);
}

void AudioCenterStandIn::unloadSound(int32_t soundId) {
    _calls.push_back({"unloadSound", nlohmann::json::array({soundId})});
    auto it = _effects.find(soundId);
    // An unknown id, such as the 0 of a failed load, returns before any channel is touched.
    if (it == _effects.end()) return;
    // Stop what still sounds of it before its samples go.
    for (int ch : _streams) {
        if (AudioDevice::ChannelOwner(ch) == this) AudioDevice::Release(ch, this);
    }
    _streams.clear();
    _effects.erase(it);
}

std::vector<int32_t> AudioCenterStandIn::LoadedIds() const {
    // The map is ordered by id and ids only grow, so the list is also in load order.
    std::vector<int32_t> ids;
    for (const auto& [id, effect] : _effects) ids.push_back(id);
    return ids;
}

void InstallAudioCenterStandIn() {
    auto cls = std::make_shared<StandInClass>(AudioCenterStandIn::kClassName);
    // Each construction makes a separate object with its own ids, channels and call list.
    cls->Constructor<int32_t, JavaObject>([](int32_t maxStreams, JavaObject activity) {
        return std::make_shared<AudioCenterStandIn>(maxStreams, std::move(activity));
    });
    ClassRegistry::Instance().Register(std::move(cls));
}

}  // namespace Engine::Java::Desktop
