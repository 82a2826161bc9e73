#pragma once
// What the sound manager needs from the engine's audio: clips with a name, audio sources on scene
// objects, and asynchronous loading of a clip from a raw asset file. The manager talks only to
// this interface; EngineAudioPort.cpp implements it on the engine's AudioSource, and tests put
// a recording fake in its place.

#include <functional>
#include <memory>
#include <string>

namespace Engine {
class GameObject;
}

namespace Audio {

// How the file is decoded.
enum class AudioType { MPEG, WAV };

class AudioClip {
public:
    virtual ~AudioClip() = default;
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    // Frees the decoded samples; the clip cannot be played afterwards.
    virtual void UnloadAudioData() = 0;

private:
    std::string _name;
};
using AudioClipPtr = std::shared_ptr<AudioClip>;

// One engine audio source. Volume is 0..1; a muted source keeps playing silently.
class AudioChannel {
public:
    virtual ~AudioChannel() = default;
    virtual AudioClipPtr Clip() const = 0;
    virtual void SetClip(AudioClipPtr clip) = 0;
    virtual void SetLoop(bool loop) = 0;
    virtual float Volume() const = 0;
    virtual void SetVolume(float volume) = 0;
    virtual bool Mute() const = 0;
    virtual void SetMute(bool mute) = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
    // Plays `clip` once over whatever the source plays, at the source's volume and mute.
    virtual void PlayOneShot(const AudioClipPtr& clip) = 0;
};

// The outcome of one load: a clip, or the loader's error text.
struct ClipRequest {
    AudioClipPtr clip;
    std::string error;
};

class AudioPort {
public:
    using Done = std::function<void(const ClipRequest&)>;
    virtual ~AudioPort() = default;
    // An audio source on `owner`; it lives as long as `owner`.
    virtual std::shared_ptr<AudioChannel> AttachChannel(Engine::GameObject& owner) = 0;
    // Loads the raw asset `rawPath` ("Sound/common2.mp3"). `done` runs exactly once on the main
    // thread: at once when no raw root holds the file, else when the decode finishes (the engine
    // delivers finished loads at the start of a frame).
    virtual void LoadClip(const std::string& rawPath, AudioType type, Done done) = 0;
};

// The engine's audio (EngineAudioPort.cpp).
std::shared_ptr<AudioPort> EngineAudioPort();

}  // namespace Audio
