/*
 * Plays effects, music and one looping sound, and keeps the sound and music switches in step with
 * the settings store. Initialize must run first, as it creates the channels and the loader that
 * the play methods need. Playing music or a loop by name starts a load, whose callback enters the
 * overload taking a clip; that one installs the clip on its channel and starts it. Loops also go
 * through FadeLoopSound, which owns the single running tween.
 */
#include "audio/SoundManager.h"

#include <algorithm>

#include "audio/AndroidSoundTool.h"
#include "audio/SoundConst.h"
#include "engine/scene/GameObject.h"
#include "engine/settings/SettingsStore.h"

namespace {

// 1 is on; a missing key is on; anything else stored is off.
bool ReadSwitch(std::string_view key) {
    return Engine::SettingsStore::Instance().GetInt(key, 1) == 1;
}

void WriteSwitch(std::string_view key, bool on) {
    Engine::SettingsStore::Instance().SetInt(key, on ? 1 : 0);
}

}  // namespace

// Handlers on OnMusicStateChange are not taken over, and _initialized stays false, so the copy's
// own Initialize builds its channels.
SoundManager::SoundManager(const SoundManager& other)
    : ScenoSingleton<SoundManager>(other), OnMusicStateChange(), _port(other._port) {}

void SoundManager::Initialize() {
    if (_initialized) return;
    _initialized = true;
    // A port set beforehand is kept; one must exist before the sources, which it creates.
    if (!_port) _port = Audio::EngineAudioPort();

    // Each channel gets its own child object under the manager's transform.
    auto makeSource = [this](const char* name) {
        Engine::GameObject* holder = Engine::GameObject::Create(name, transform());
        return _port->AttachChannel(*holder);
    };
    _soundSource = makeSource("_soundSource");
    _musicSource = makeSource("_musicSource");
    _loopSoundSource = makeSource("_loopSoundSource");
    // The loop channel is silent until its first fade-in.
    _loopSoundSource->SetVolume(0);

    // Read after the sources exist, because the Apply methods skip null channels and the stored
    // mute would not reach them.
    _soundOn = ReadSwitch(Const::key_soundstate);
    ApplySoundState();
    _musicOn = ReadSwitch(Const::key_musicstate);
    ApplyMusicState();

    _soundLoader = std::make_unique<SoundLoader>(this);
    AndroidSoundTool::Instance()->Initialize();
    for (std::string_view name : Const::Sound::AllEffectSounds)
        _soundLoader->LoadSound(name, "mp3");
}

void SoundManager::ApplySoundState() {
    if (_soundSource) _soundSource->SetMute(!_soundOn);
    if (_loopSoundSource) _loopSoundSource->SetMute(!_soundOn);
}

void SoundManager::ApplyMusicState() {
    if (_musicSource) _musicSource->SetMute(!_musicOn);
}

void SoundManager::SetSoundState(bool isOn) {
    _soundOn = isOn;
    ApplySoundState();
    WriteSwitch(Const::key_soundstate, isOn);
}

void SoundManager::SetMusicState(bool isOn) {
    _musicOn = isOn;
    ApplyMusicState();
    WriteSwitch(Const::key_musicstate, isOn);
    // Raised last, so handlers find the field, the mute and the stored value already updated.
    if (OnMusicStateChange.HasHandlers()) OnMusicStateChange.Raise(isOn);
}

void SoundManager::PlayOneShot(std::string_view name, int priority) {
    if (name.empty() || !_soundOn) return;
    if (AndroidSoundTool* tool = AndroidSoundTool::Instance())
        tool->PlaySound(std::string(name), priority);
}

void SoundManager::PlayOneShot(const Audio::AudioClipPtr& clip) {
    if (!_soundOn || !clip || !_soundSource) return;
    _soundSource->PlayOneShot(clip);
}

// False for a null channel, an empty one, or one whose source is destroyed.
bool SoundManager::HoldsClipNamed(const Audio::AudioChannel* source, std::string_view name) {
    if (!source) return false;
    const Audio::AudioClipPtr clip = source->Clip();
    return clip && clip->Name() == name;
}

void SoundManager::InstallLoopingClip(Audio::AudioChannel& source,
                                      const Audio::AudioClipPtr& clip) {
    const Audio::AudioClipPtr old = source.Clip();
    // The same clip delivered twice must keep its samples.
    if (old && old != clip) {
        // Playback stops before the samples it reads are released.
        source.Stop();
        old->UnloadAudioData();
    }
    source.SetLoop(true);
    source.SetClip(clip);
}

void SoundManager::PlayMusic(std::string_view name) {
    // Asking for the music that is already installed does nothing, so it does not restart.
    if (name.empty() || !_soundLoader || HoldsClipNamed(_musicSource.get(), name)) return;
    _soundLoader->LoadBgm(std::string(name), "mp3", Audio::AudioType::MPEG,
                          [this](const Audio::AudioClipPtr& clip) { PlayMusic(clip); });
}

void SoundManager::PlayMusic(const Audio::AudioClipPtr& clip) {
    if (!clip || !_musicSource) return;
    InstallLoopingClip(*_musicSource, clip);
    _musicSource->Play();
}

void SoundManager::PlayLoopSound(std::string_view name) {
    if (name.empty() || !_soundLoader) return;
    // The clip is already there, so a fade-in is enough; this also reverses a fade-out in
    // progress.
    if (HoldsClipNamed(_loopSoundSource.get(), name)) {
        FadeLoopSound(true);
        return;
    }
    _soundLoader->LoadBgm(std::string(name), "wav", Audio::AudioType::WAV,
                          [this](const Audio::AudioClipPtr& clip) { PlayLoopSound(clip); });
}

void SoundManager::PlayLoopSound(const Audio::AudioClipPtr& clip) {
    if (!clip || !_loopSoundSource) return;
    InstallLoopingClip(*_loopSoundSource, clip);
    FadeLoopSound(true);
}

void SoundManager::StopLoopSound(std::string_view name) {
    // A stop for a name the channel does not hold is ignored, so it cannot silence another loop.
    if (HoldsClipNamed(_loopSoundSource.get(), name)) FadeLoopSound(false);
}

void SoundManager::FadeLoopSound(bool state) {
    if (!_loopSoundSource) return;
    tweener.Kill();  // stopped where it stands: its completion never runs
    // The lambdas below hold this copy, so the channel object exists for as long as they do.
    std::shared_ptr<Audio::AudioChannel> source = _loopSoundSource;
    const float from = source->Volume();
    if (state) {
        // A playing source is left running: restarting a seamless loop would be heard as a jump.
        if (!source->IsPlaying()) source->Play();
    }
    // The duration is fixed whatever the distance: a fade-out cut off at volume 0.4 is followed by
    // a fade-in from 0.4 to 1 over the full 0.2 s.
    tweener = Engine::Tweens::Float(from, state ? 1.0f : 0.0f, kLoopFadeSeconds,
                                    [source](float v) { source->SetVolume(v); })
                  .SetEase(Engine::Ease::Linear)
                  .SetTarget(this);
    if (!state) tweener.OnComplete([source] { source->Stop(); });
}

void SoundManager::LoadTmpAudioClip(const std::string& name) {
    if (_soundLoader) _soundLoader->LoadTmpAudioClip(name);
}

void SoundManager::CleanTmpAudioClip() {
    if (_soundLoader) _soundLoader->CleanTmpAudioClip();
}
