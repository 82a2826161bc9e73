#pragma once
// The game's scene for tests: the start scene's objects (camera, model root with its spinner,
// gun rig, UI root) in a fresh scene, an empty settings store in a folder of this test process,
// the real config tables, and a recording washing world in place of the entity world. Nothing
// runs by itself: tests step the scheduler, the clock and the gun by hand.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Config/ConfigManger.h"
#include "app/AppTemplates.h"
#include "app/GameManager.h"
#include "economy/SkinManager.h"
#include "engine/animation/ExtrasReaders.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "engine/templates/TemplateStore.h"
#include "engine/time/GameClock.h"
#include "engine/ui/UITemplates.h"
#include "framework/message/MessageCenter.h"
#include "framework/scheduler/Scheduler.h"
#include "levels/ILevelWorld.h"
#include "levels/LevelManager.h"
#include "support/TestDataDir.h"
#include "ui/framework/UIManager.h"

// Records what the level layer asks of the washing world and plays the world's reports.
class RecordingWorld : public ILevelWorld {
public:
    void Initialize() override { ++initializeCount; }
    void SetOnLoadComplete(const LoadCompleteCallback& cb) override { onLoadComplete = cb; }
    void SetOnDirtClean(const DirtCleanCallback& cb) override { onDirtClean = cb; }
    void SetDirtObj(const std::string& name) override { dirtName = name; }
    void SetConfig(const std::string& name) override { configs.push_back(name); }
    void SetState(ELevelWorldState s) override { states.push_back(s); }
    void CleanAllDirt() override { ++cleanAllCount; }
    void SetHitData(bool isHit, Engine::Vec3 position) override {
        hits.push_back({isHit, position});
    }
    void SetRotateSpeed(float s) override { speed = s; }
    std::span<const Engine::Vec3> GuidePieces() const override { return guidePieces; }

    // The world has put `count` pieces in place.
    void ReportLoaded(int32_t count) {
        LoadCompleteCallback cb = onLoadComplete;  // the receiver clears it while running
        ASSERT_TRUE(cb) << "nobody waits for a load";
        cb(count);
    }
    // `count` pieces washed off in one cleaning step; a receiver that stops listening midway
    // hears no more of them, as with the real controller.
    void Release(int count) {
        for (int i = 0; i < count; ++i)
            if (onDirtClean) onDirtClean();
    }

    struct Hit {
        bool isHit;
        Engine::Vec3 position;
    };
    LoadCompleteCallback onLoadComplete;
    DirtCleanCallback onDirtClean;
    std::string dirtName = "unset";
    std::vector<std::string> configs;
    std::vector<ELevelWorldState> states;
    std::vector<Hit> hits;
    int cleanAllCount = 0;
    int initializeCount = 0;
    float speed = 0;
    std::vector<Engine::Vec3> guidePieces;  // what the guide sees of the attached dirt
};

class GameFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::filesystem::path& dir = DataFolder();  // set before the store first opens
        ASSERT_EQ(Engine::SettingsStore::Instance().File().parent_path(), dir);
        Engine::UI::RegisterUIComponents();
        Engine::RegisterExtrasComponentReaders();
        AppTemplates::Register();
        Assets::Config::ConfigManger::Instance().Initialize();
    }

    void SetUp() override {
        Engine::SettingsStore::Instance().DeleteAll();
        MessageCenter::Clear();
        Engine::Input::Instance().Reset();
        Engine::GameClock::Reset();
        _scene = std::make_unique<Engine::Scene>("Test");
        Engine::Scene::SetActive(_scene.get());
        const Engine::GameObject* start = Engine::TemplateStore::Instance().Load("Scenes/Start");
        ASSERT_NE(start, nullptr);
        for (Engine::Transform* child : start->transform()->Children()) {
            // The app entry stays out: tests run the start-up steps they need themselves.
            if (child->gameObject()->Name() == "Main") {
                _scene->AddRoot(Engine::GameObject::CreateDetached("Main"));
                continue;
            }
            _scene->AddRoot(Engine::Scene::CloneDetached(*child->gameObject()));
        }
    }

    void TearDown() override {
        FlushScheduler();
        MessageCenter::Clear();
        Engine::Input::Instance().Reset();
        Engine::Scene::SetActive(nullptr);
        _scene.reset();
    }

    // The level layer and the game flow on this scene, driving `world`.
    void StartLevels() {
        UIManager::Instance().Initialize();
        SkinManager::Instance().Initialize();
        LevelManager& levels = LevelManager::Instance();
        levels.UseWorld(&world);
        levels.Initialize();
        GameManager::Instance().Initialize();
    }

    // One scheduler step (the app entry's frame step does the same), `dt` of game time later.
    void Step(float dt = 1.0f / 60) {
        Engine::GameClock::BeginFrame(dt);
        Scheduler::Instance().Update();
    }

    // Lets every pending one-shot timer of earlier steps run, so none reaches the next test.
    static void FlushScheduler() {
        Engine::GameClock::SetTime(Engine::GameClock::Time() + 60.0f);
        for (int i = 0; i < 8; ++i) Scheduler::Instance().Update();
    }

    static const std::filesystem::path& DataFolder() { return TestSupport::UseTestDataDir("game"); }

    RecordingWorld world;
    std::unique_ptr<Engine::Scene> _scene;
};
