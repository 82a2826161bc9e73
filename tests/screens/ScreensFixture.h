#pragma once
// A fresh start-up world per test: an empty settings store in a folder of this test process, the
// desktop SDK and plugin stand-ins, a scene with "Main" and "/UIRoot" (three canvases that take
// pointer events, and the UI camera), the sound manager on a silent audio port, game time 0, and
// no tweens, timers or listeners left from earlier tests. Frames run the way the app host runs
// them, and taps go through the UI's own event path.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/AndroidSoundTool.h"
#include "audio/AudioPort.h"
#include "audio/SoundManager.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "engine/time/GameClock.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"
#include "framework/message/MessageCenter.h"
#include "framework/scheduler/Scheduler.h"
#include "java/SceneMessages.h"
#include "java/desktop/AudioCenterStandIn.h"
#include "java/desktop/DesktopPlatform.h"
#include "java/desktop/VibratorStandIn.h"
#include "support/TestDataDir.h"

namespace ScreensTest {

// Audio that plays nothing and loads every clip at once: the screens only need the switches and
// the effect plugin's calls.
class SilentPort : public Audio::AudioPort {
public:
    class Clip : public Audio::AudioClip {
    public:
        void UnloadAudioData() override {}
    };
    class Channel : public Audio::AudioChannel {
    public:
        Audio::AudioClipPtr Clip() const override { return _clip; }
        void SetClip(Audio::AudioClipPtr c) override { _clip = std::move(c); }
        void SetLoop(bool) override {}
        float Volume() const override { return _volume; }
        void SetVolume(float v) override { _volume = v; }
        bool Mute() const override { return _mute; }
        void SetMute(bool m) override { _mute = m; }
        void Play() override { _playing = true; }
        void Stop() override { _playing = false; }
        bool IsPlaying() const override { return _playing; }
        void PlayOneShot(const Audio::AudioClipPtr&) override {}

    private:
        Audio::AudioClipPtr _clip;
        float _volume = 1;
        bool _mute = false, _playing = false;
    };
    std::shared_ptr<Audio::AudioChannel> AttachChannel(Engine::GameObject&) override {
        return std::make_shared<Channel>();
    }
    void LoadClip(const std::string&, Audio::AudioType, Done done) override {
        done(Audio::ClipRequest{std::make_shared<Clip>(), {}});
    }
};

class ScreensFixture : public ::testing::Test {
protected:
    static constexpr Engine::Vec2 kScreen{1080, 1920};

    void SetUp() override {
        TestSupport::UseTestDataDir("screens");
        if (!keepStore) Engine::SettingsStore::Instance().DeleteAll();
        keepStore = false;
        Engine::GameClock::Reset();
        Engine::TweenManager::Instance().KillAll();
        MessageCenter::Clear();
        Engine::Java::SceneMessages::Instance().ClearPending();
        sdk = Engine::Java::Desktop::InstallDesktopPlatform({});
        Engine::Java::Desktop::InstallAudioCenterStandIn();
        Engine::Java::Desktop::InstallVibratorStandIn();

        scene = std::make_unique<Engine::Scene>("Test");
        Engine::Scene::SetActive(scene.get());
        Engine::GameObject::Create("Main");
        Engine::GameObject* root = Engine::GameObject::Create("UIRoot");
        const char* names[] = {"BottomCanvas", "MiddleCanvas", "TopCanvas"};
        for (int i = 0; i < 3; ++i) {
            Engine::GameObject* c = Engine::GameObject::Create(names[i], root->transform());
            Engine::UI::EnsureRectTransform(c);
            c->AddComponent<Engine::UI::Canvas>()->SetSortingOrder(i);
            c->AddComponent<Engine::UI::GraphicRaycaster>();
            canvases[i] = c;
        }
        Engine::GameObject::Create("UICamera", root->transform())->AddComponent<Engine::Camera>();
        ui = std::make_unique<Engine::UI::UISystem>(*scene);
        ui->SetScreenSize(kScreen);
        ui->Layout();
    }

    void TearDown() override {
        Engine::TweenManager::Instance().KillAll();
        MessageCenter::Clear();
        ui.reset();
        Engine::Scene::SetActive(nullptr);
        scene.reset();
        Engine::Java::SceneMessages::Instance().ClearPending();
    }

    // The sound manager on the silent port, initialised (effects preloaded into the plugin).
    SoundManager* StartSound() {
        SoundManager* sound = SoundManager::Instance();
        sound->SetAudioPort(std::make_shared<SilentPort>());
        sound->Initialize();
        return sound;
    }

    // Effects the plugin was asked to play, by name.
    std::vector<std::string> PlayedEffects() {
        std::vector<std::string> out;
        auto plugin = std::dynamic_pointer_cast<Engine::Java::Desktop::AudioCenterStandIn>(
            AndroidSoundTool::Instance()->SoundObject().Handle());
        if (!plugin) return out;
        for (const auto& call : plugin->Calls()) {
            if (call.method != "playSound") continue;
            const int32_t id = call.args[0].get<int32_t>();
            std::string name = "#" + std::to_string(id);
            for (std::string_view effect : {"btn1", "level_complete", "getAward"})
                if (id > 0 && AndroidSoundTool::Instance()->GetSoundId(std::string(effect)) == id)
                    name = effect;
            out.push_back(name);
        }
        return out;
    }

    // One frame of `dt` seconds as the app host runs it, with the pointer as given.
    void Frame(float dt = 1.0f / 60, Engine::UI::PointerInput pointer = {}) {
        Engine::GameClock::BeginFrame(dt);
        Engine::TweenManager::Instance().Update(Engine::GameClock::DeltaTime());
        Engine::Java::DeliverPendingMessages();
        ui->Update(pointer);
        scene->RunStarts();
        Scheduler::Instance().Update();
        scene->RunUpdate();
        scene->RunLateUpdate();
        scene->FlushDestroyed();
    }
    void Run(float seconds, float dt = 0.02f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt) Frame(dt);
    }
    // A tap (press in one frame, release in the next) at a screen point.
    void Tap(Engine::Vec2 at) {
        Engine::UI::PointerInput down;
        down.position = at;
        down.touching = true;
        Frame(1.0f / 60, down);
        Engine::UI::PointerInput up = down;
        up.touching = false;
        Frame(1.0f / 60, up);
    }
    // A tap at the centre of an object's rectangle. A missing object fails the test and taps
    // nothing, so the test goes on to report what else it finds.
    void Tap(Engine::GameObject* go) {
        if (!go) {
            ADD_FAILURE() << "Tap: the widget to tap is missing";
            return;
        }
        ui->Layout();
        Tap(Engine::UI::EnsureRectTransform(go)->WorldBounds().Center());
    }

    // The next SetUp keeps the saved progress (a restart rather than a fresh install).
    bool keepStore = false;
    std::unique_ptr<Engine::Scene> scene;
    std::unique_ptr<Engine::UI::UISystem> ui;
    std::shared_ptr<Engine::Java::Desktop::DesktopSdk> sdk;
    Engine::GameObject* canvases[3] = {};
};

using Strings = std::vector<std::string>;

}  // namespace ScreensTest
