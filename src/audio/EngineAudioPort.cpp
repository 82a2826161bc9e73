// The sound manager's audio on the engine: channels are AudioSource components, clips are the
// engine's decoded clips, and files are found below the raw asset roots and decoded by the
// engine's clip loader off the main thread.
#include "audio/AudioPort.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLoader.h"
#include "engine/audio/AudioSource.h"
#include "engine/resources/ResourceStore.h"
#include "engine/scene/GameObject.h"

namespace Audio {
namespace {

// Wraps an engine clip as the AudioClip that the sound manager handles. The engine clip is shared,
// so it lives at least as long as this wrapper.
class EngineClip : public AudioClip {
public:
    explicit EngineClip(std::shared_ptr<Engine::AudioClip> clip) : _clip(std::move(clip)) {}
    void UnloadAudioData() override { _clip->UnloadAudioData(); }
    const std::shared_ptr<Engine::AudioClip>& Clip() const { return _clip; }

private:
    std::shared_ptr<Engine::AudioClip> _clip;
};

// Gives the engine clip inside a wrapper. A null pointer, or a clip of some other AudioClip class,
// fails the cast and gives null, so SetClip(nullptr) passes a null clip on to the source.
std::shared_ptr<Engine::AudioClip> EngineClipOf(const AudioClipPtr& clip) {
    auto* engineClip = dynamic_cast<EngineClip*>(clip.get());
    return engineClip ? engineClip->Clip() : nullptr;
}

// Every call is a no-op once the source's object is destroyed.
class EngineChannel : public AudioChannel {
public:
    explicit EngineChannel(Engine::AudioSource* source) : _source(source) {}

    // Reports no clip once the source is gone, even though _clip still holds one.
    AudioClipPtr Clip() const override { return _source ? _clip : nullptr; }
    void SetClip(AudioClipPtr clip) override {
        // The wrapper is kept because Clip() must return the same object that was set: the manager
        // compares clip pointers and reads the name stored on it.
        _clip = std::move(clip);
        if (auto* s = _source.Get()) s->SetClip(EngineClipOf(_clip));
    }
    void SetLoop(bool loop) override {
        if (auto* s = _source.Get()) s->SetLoop(loop);
    }
    float Volume() const override { return _source ? _source->Volume() : 0.0f; }
    void SetVolume(float volume) override {
        if (auto* s = _source.Get()) s->SetVolume(volume);
    }
    bool Mute() const override { return _source ? _source->Mute() : false; }
    void SetMute(bool mute) override {
        if (auto* s = _source.Get()) s->SetMute(mute);
    }
    void Play() override {
        if (auto* s = _source.Get()) s->Play();
    }
    void Stop() override {
        if (auto* s = _source.Get()) s->Stop();
    }
    bool IsPlaying() const override { return _source && _source->IsPlaying(); }
    void PlayOneShot(const AudioClipPtr& clip) override {
        if (auto* s = _source.Get()) s->PlayOneShot(EngineClipOf(clip));
    }

private:
    // A channel can outlive its source: a running fade holds the channel by shared_ptr, while the
    // component belongs to its GameObject. Calls therefore resolve this reference first.
    Engine::Ref<Engine::AudioSource> _source;
    AudioClipPtr _clip;
};

// Anything other than WAV is decoded as MPEG.
Engine::AudioType EngineType(AudioType type) {
    return type == AudioType::WAV ? Engine::AudioType::WAV : Engine::AudioType::MPEG;
}

class EnginePort : public AudioPort {
public:
    std::shared_ptr<AudioChannel> AttachChannel(Engine::GameObject& owner) override {
        return std::make_shared<EngineChannel>(owner.AddComponent<Engine::AudioSource>());
    }

    void LoadClip(const std::string& rawPath, AudioType type, Done done) override {
        std::optional<std::filesystem::path> file =
            Engine::ResourceStore::Instance().RawAssetPath(rawPath);
        if (!file) {
            // Here done runs before LoadClip returns, whereas a found file is reported from the
            // loader's callback.
            done(ClipRequest{nullptr, "no such file"});
            return;
        }
        // The caller logs failures with its own text.
        Engine::AudioClipLoader::Instance().Load(
            file->string(), EngineType(type),
            [done = std::move(done)](const Engine::AudioLoadResult& result) {
                ClipRequest request;
                // Each successful load gets a new wrapper, so clips from two loads never compare
                // equal; a failed one leaves clip null and carries the error.
                if (result.clip)
                    request.clip = std::make_shared<EngineClip>(result.clip);
                else
                    request.error = result.error;
                done(request);
            },
            /*logErrors=*/false);
    }
};

}  // namespace

std::shared_ptr<AudioPort> EngineAudioPort() {
    return std::make_shared<EnginePort>();
}

}  // namespace Audio
