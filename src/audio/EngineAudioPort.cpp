// Placeholder until the engine's audio sources exist: channels keep their state but make no
// sound, and loads answer at once with a silent clip.
#include "audio/AudioPort.h"

namespace Audio {
namespace {

class SilentClip : public AudioClip {
public:
    void UnloadAudioData() override {}
};

class SilentChannel : public AudioChannel {
public:
    AudioClipPtr Clip() const override { return _clip; }
    void SetClip(AudioClipPtr clip) override {
        _clip = std::move(clip);
        _playing = false;
    }
    void SetLoop(bool loop) override { _loop = loop; }
    float Volume() const override { return _volume; }
    void SetVolume(float volume) override { _volume = volume; }
    bool Mute() const override { return _mute; }
    void SetMute(bool mute) override { _mute = mute; }
    void Play() override { _playing = _clip != nullptr; }
    void Stop() override { _playing = false; }
    bool IsPlaying() const override { return _playing; }
    void PlayOneShot(const AudioClipPtr&) override {}

private:
    AudioClipPtr _clip;
    float _volume = 1;
    bool _loop = false;
    bool _mute = false;
    bool _playing = false;
};

class SilentPort : public AudioPort {
public:
    std::shared_ptr<AudioChannel> AttachChannel(Engine::GameObject&) override {
        return std::make_shared<SilentChannel>();
    }
    void LoadClip(const std::string&, AudioType, Done done) override {
        done(ClipRequest{std::make_shared<SilentClip>(), {}});
    }
};

}  // namespace

std::shared_ptr<AudioPort> EngineAudioPort() {
    return std::make_shared<SilentPort>();
}

}  // namespace Audio
