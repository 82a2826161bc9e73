#pragma once
// A fresh start-up world per test: a scene with "Main", the desktop SDK, new plugin stand-ins, an
// empty settings store, game time 0 and no tweens. The sound manager runs on a recording audio
// port whose loads finish only when the test says so.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/AndroidSoundTool.h"
#include "audio/AudioPort.h"
#include "audio/SoundManager.h"
#include "engine/scene/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "engine/time/GameClock.h"
#include "engine/tween/TweenManager.h"
#include "java/desktop/AudioCenterStandIn.h"
#include "java/desktop/DesktopPlatform.h"
#include "java/desktop/VibratorStandIn.h"
#include "support/CallText.h"
#include "support/TestDataDir.h"

namespace AudioTest {

class FakeClip : public Audio::AudioClip {
public:
    void UnloadAudioData() override { unloaded = true; }
    bool unloaded = false;
};

class FakeChannel : public Audio::AudioChannel {
public:
    Audio::AudioClipPtr Clip() const override { return clip; }
    void SetClip(Audio::AudioClipPtr c) override {
        clip = std::move(c);
        playing = false;
    }
    void SetLoop(bool l) override { loop = l; }
    float Volume() const override { return volume; }
    void SetVolume(float v) override { volume = v; }
    bool Mute() const override { return mute; }
    void SetMute(bool m) override { mute = m; }
    void Play() override {
        playing = clip != nullptr;
        ++plays;
    }
    void Stop() override { playing = false; }
    bool IsPlaying() const override { return playing; }
    void PlayOneShot(const Audio::AudioClipPtr& c) override { oneShots.push_back(c); }

    Audio::AudioClipPtr clip;
    float volume = 1;
    bool loop = false;
    bool mute = false;
    bool playing = false;
    int plays = 0;
    std::vector<Audio::AudioClipPtr> oneShots;
};

class FakePort : public Audio::AudioPort {
public:
    struct Request {
        std::string path;
        Audio::AudioType type;
        Done done;
    };

    std::shared_ptr<Audio::AudioChannel> AttachChannel(Engine::GameObject& owner) override {
        auto channel = std::make_shared<FakeChannel>();
        channels.emplace_back(owner.Name(), channel);
        return channel;
    }
    void LoadClip(const std::string& path, Audio::AudioType type, Done done) override {
        requests.push_back({path, type, std::move(done)});
    }

    // Finishes the oldest open request with a new clip (or with `error`); returns the clip.
    std::shared_ptr<FakeClip> Finish(const std::string& error = {}) {
        Request r = std::move(requests.front());
        requests.erase(requests.begin());
        std::shared_ptr<FakeClip> clip;
        if (error.empty()) clip = std::make_shared<FakeClip>();
        r.done(Audio::ClipRequest{clip, error});
        ++finished;
        return clip;
    }

    std::vector<std::pair<std::string, std::shared_ptr<FakeChannel>>> channels;
    std::vector<Request> requests;
    int finished = 0;
};

class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::UseTestDataDir("audio");
        Engine::SettingsStore::Instance().DeleteAll();
        Engine::GameClock::Reset();
        Engine::TweenManager::Instance().KillAll();
        Engine::Java::Desktop::InstallDesktopPlatform({});
        Engine::Java::Desktop::InstallAudioCenterStandIn();
        vibrator = Engine::Java::Desktop::InstallVibratorStandIn();
        NewScene();
    }

    void TearDown() override {
        Engine::TweenManager::Instance().KillAll();
        Engine::Scene::SetActive(nullptr);
        scene.reset();
    }

    // A new scene with "Main": the next run of the app, as far as singletons go.
    void NewScene() {
        Engine::Scene::SetActive(nullptr);
        scene = std::make_unique<Engine::Scene>("Test");
        Engine::Scene::SetActive(scene.get());
        Engine::GameObject::Create("Main");
        port = std::make_shared<FakePort>();
    }

    // The sound manager on the fake port, initialised.
    SoundManager* StartSound() {
        SoundManager* manager = SoundManager::Instance();
        manager->SetAudioPort(port);
        manager->Initialize();
        return manager;
    }

    FakeChannel& Channel(const std::string& name) {
        for (auto& [n, c] : port->channels)
            if (n == name) return *c;
        ADD_FAILURE() << "no channel " << name;
        static FakeChannel none;
        return none;
    }

    // The effect plugin object the sound tool made.
    std::shared_ptr<Engine::Java::Desktop::AudioCenterStandIn> Plugin() {
        return std::dynamic_pointer_cast<Engine::Java::Desktop::AudioCenterStandIn>(
            AndroidSoundTool::Instance()->SoundObject().Handle());
    }

    // Recorded plugin calls as "method(arg,arg)", optionally only those of one method.
    std::vector<std::string> PluginCalls(const std::string& only = {}) {
        std::vector<std::string> out;
        auto plugin = Plugin();
        if (!plugin) return out;
        for (const auto& call : plugin->Calls()) {
            if (!only.empty() && call.method != only) continue;
            out.push_back(TestSupport::CallText(call));
        }
        return out;
    }

    // One frame of `dt` seconds as the app host runs it: clock, starts, tweens, components.
    void Frame(float dt = 1.0f / 60) {
        Engine::GameClock::BeginFrame(dt);
        scene->RunStarts();
        Engine::TweenManager::Instance().Update(Engine::GameClock::DeltaTime());
        scene->RunUpdate();
        scene->RunLateUpdate();
        scene->FlushDestroyed();
    }
    void Run(float seconds, float dt = 0.02f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt) Frame(dt);
    }

    std::unique_ptr<Engine::Scene> scene;
    std::shared_ptr<FakePort> port;
    std::shared_ptr<Engine::Java::Desktop::VibratorStandIn> vibrator;
};

using Strings = std::vector<std::string>;

}  // namespace AudioTest
