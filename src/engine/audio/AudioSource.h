#pragma once
// Plays a clip: once or looping, at a volume, muted or not. Muting silences the source without
// stopping it, so a muted loop is heard again at once when unmuted. Disabling or destroying the
// source stops it. Main thread only.
//
//   auto* music = go->AddComponent<Engine::AudioSource>();
//   music->SetClip(clip);
//   music->SetLoop(true);
//   music->Play();

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace Engine {

class AudioSource : public ComponentBase<AudioSource> {
public:
    AudioSource() = default;
    // A copy takes the settings, not the playback.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
    // Changing the clip stops the source.
    void SetClip(std::shared_ptr<AudioClip> clip);

    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }  // takes effect at the next Play
    float Volume() const { return _volume; }
    void SetVolume(float volume);  // 0..1, applied at once
    bool Mute() const { return _mute; }
    void SetMute(bool mute);
    bool playOnAwake = false;

    // Starts the clip from its beginning (restarts when playing). Without a clip or an audio
    // output nothing plays.
    void Play();
    void Stop();
    bool IsPlaying() const;
    // Plays `clip` once on top of whatever the source plays, at volume × `volumeScale`; not
    // stopped by Stop.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void ApplyVolume() const;

    std::shared_ptr<AudioClip> _clip;
    bool _loop = false;
    float _volume = 1;
    bool _mute = false;
    int _channel = -1;
};

}  // namespace Engine
