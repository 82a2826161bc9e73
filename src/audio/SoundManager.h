#pragma once
// All of the game's audio on three channels, and the two persistent switches.
//
//   effects  short clips preloaded into the effect plugin and played by id (AndroidSoundTool);
//            PlayOneShot(name, priority)
//   music    one looping file streamed from the raw asset folder; PlayMusic(name)
//   loop     one looping effect at a time (the water spray), faded in and out over 0.2 s;
//            PlayLoopSound(name) / StopLoopSound(name)
//
// Switches are settings-store ints under "key_soundstate" and "key_musicstate": 1 on, 0 off; a
// missing key reads as on and any other stored value as off. A switch only mutes the engine
// sources (music keeps running silently and is heard again at once), while effects are not
// started at all while sound is off.
//
// Music and loops are loaded from "Sound/<name>.<type>" below the raw asset roots, anew for every
// name the channel does not already hold; a failed load logs "<error> <path>" and leaves the
// channel as it was. Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/AudioPort.h"
#include "engine/tween/Tween.h"
#include "framework/event/CallbackEvent.h"
#include "framework/singleton/ScenoSingleton.h"

class SoundManager : public ScenoSingleton<SoundManager> {
public:
    // Loads streamed files for the manager and preloads effects into the plugin.
    class SoundLoader {
    public:
        using OnClip = std::function<void(const Audio::AudioClipPtr&)>;

        explicit SoundLoader(SoundManager* soundMgr) : _soundMgr(soundMgr) {}

        // Loads "Sound/<name>.<fileType>" and hands the clip, named `name`, to `callback`. The
        // callback is dropped when the manager is gone by then or the load failed (logged).
        void LoadBgm(const std::string& name, const std::string& fileType, Audio::AudioType type,
                     OnClip callback);
        // Effects always go to the plugin as "mp3", whatever `typeStr` says.
        void LoadSound(std::string_view name, std::string_view typeStr);
        void LoadSound(const std::vector<std::string>& names, std::string_view typeStr);

        void LoadTmpAudioClip(const std::string& name);
        void CleanTmpAudioClip();
        const std::vector<std::string>& TmpAudios() const { return _tmpAudios; }

    private:
        std::vector<std::string> _tmpAudios;
        SoundManager* _soundMgr;
    };

    SoundManager() = default;
    // A copy has the same audio port and nothing else: sources and loader are made by Initialize.
    SoundManager(const SoundManager& other);

    // Creates the three sources, reads the switches, brings up the effect plugin and preloads
    // every effect. A second call does nothing.
    void Initialize() override;

    bool SoundOn() const { return _soundOn; }
    bool MusicOn() const { return _musicOn; }
    // Raised after the music switch changed, with the new value.
    Extend::Event::CallbackEvent<bool> OnMusicStateChange;

    void PlayOneShot(std::string_view name, int priority);
    void PlayOneShot(const Audio::AudioClipPtr& clip);
    void PlayMusic(std::string_view name);
    void PlayMusic(const Audio::AudioClipPtr& clip);
    void PlayLoopSound(std::string_view name);
    void PlayLoopSound(const Audio::AudioClipPtr& clip);
    void StopLoopSound(std::string_view name);
    // Fades the loop channel in (true) or out (false) over 0.2 s from its current volume; a
    // running fade is dropped where it stands. A finished fade-out stops the source.
    void FadeLoopSound(bool state);

    void SetSoundState(bool isOn);
    void SetMusicState(bool isOn);

    void LoadTmpAudioClip(const std::string& name);
    void CleanTmpAudioClip();

    SoundLoader* mSoundLoader() const { return _soundLoader.get(); }

    // The engine audio the manager uses; set before Initialize (tests and tools), else the
    // engine's.
    void SetAudioPort(std::shared_ptr<Audio::AudioPort> port) { _port = std::move(port); }
    const std::shared_ptr<Audio::AudioPort>& Port() const { return _port; }

    // The three channels (null before Initialize).
    Audio::AudioChannel* SoundSource() const { return _soundSource.get(); }
    Audio::AudioChannel* MusicSource() const { return _musicSource.get(); }
    Audio::AudioChannel* LoopSoundSource() const { return _loopSoundSource.get(); }
    bool IsFading() const { return tweener.IsActive(); }

    static constexpr float kLoopFadeSeconds = 0.2f;

private:
    void ApplySoundState();
    void ApplyMusicState();
    static bool HoldsClipNamed(const Audio::AudioChannel* source, std::string_view name);
    // Puts `clip` on `source` to loop, releasing the old clip's samples.
    static void InstallLoopingClip(Audio::AudioChannel& source, const Audio::AudioClipPtr& clip);

    std::shared_ptr<Audio::AudioPort> _port;
    std::shared_ptr<Audio::AudioChannel> _soundSource;
    std::shared_ptr<Audio::AudioChannel> _musicSource;
    std::shared_ptr<Audio::AudioChannel> _loopSoundSource;
    std::unique_ptr<SoundLoader> _soundLoader;
    // The loop channel's running fade (an empty handle when none runs).
    Engine::Tween tweener;
    bool _soundOn = true;
    bool _musicOn = true;
    bool _initialized = false;
};
