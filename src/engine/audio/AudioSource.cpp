/*
 * Plays a clip on a mixer channel and controls it through the channel number kept in _channel.
 * That number can go stale when the sound ends and the channel is reused, so IsPlaying and Stop
 * rely on the device's owner table before acting on it. Volume and mute changes reach a sounding
 * channel through ApplyVolume.
 */
#include "engine/audio/AudioSource.h"

#include <SDL_mixer.h>

#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/math/Math.h"

namespace Engine {

namespace {

// Scales to the mixer's integer range: 0.5 becomes 64 of 128.
int MixVolume(float v) {
    return static_cast<int>(std::lround(Clamp01(v) * MIX_MAX_VOLUME));
}

}  // namespace

// The channel is not copied, since the sound on it belongs to the original source.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentBase(other),
      playOnAwake(other.playOnAwake),
      _clip(other._clip),
      _loop(other._loop),
      _volume(other._volume),
      _mute(other._mute) {}

AudioSource::~AudioSource() {
    Stop();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again leaves its playback running.
    if (clip == _clip) return;
    Stop();
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    // NaN and infinity become silence, so they never reach the rounding in MixVolume.
    _volume = std::isfinite(volume) ? Clamp01(volume) : 0.0f;
    ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    ApplyVolume();
}

void AudioSource::ApplyVolume() const {
    if (IsPlaying()) Mix_Volume(_channel, _mute ? 0 : MixVolume(_volume));
}

void AudioSource::Play() {
    // Playing again restarts the sound from the beginning instead of layering a second copy.
    Stop();
    if (!_clip || !_clip->IsLoaded()) return;
    const int channel = AudioDevice::PlayOnFreeChannel(_clip->Chunk(), _loop ? -1 : 0,
                                                       _mute ? 0 : MixVolume(_volume), this);
    if (channel >= 0) _channel = channel;
}

void AudioSource::Stop() {
    if (_channel < 0) return;
    AudioDevice::Release(_channel, this);
    _channel = -1;
}

bool AudioSource::IsPlaying() const {
    return _channel >= 0 && AudioDevice::IsOpen() && AudioDevice::ChannelOwner(_channel) == this &&
           Mix_Playing(_channel) != 0;
}

// Started without an owner and without touching _channel, so Stop and later volume or mute changes
// do not affect it. A volume of 0.5 with a scale of 0.5 plays at 32 of 128.
void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip || !clip->IsLoaded()) return;
    AudioDevice::PlayOnFreeChannel(clip->Chunk(), 0, _mute ? 0 : MixVolume(_volume * volumeScale),
                                   nullptr);
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace Engine
