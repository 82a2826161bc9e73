#pragma once
// The start-up the screens need, in the app's order, on top of ScreensFixture: config tables and
// localization, sound, the screen manager with the screens registered, coins, the level manager
// on a recording stand-in world, the game flow, analytics and the ad placement. The level
// templates and dirt are not loaded: the world only records what it is told.

#include <string>
#include <vector>

#include "Config/ConfigManger.h"
#include "ScreensFixture.h"
#include "app/GameManager.h"
#include "audio/VibratorTool.h"
#include "economy/PlayerData.h"
#include "engine/log/Log.h"
#include "engine/ui/UITemplates.h"
#include "levels/ILevelWorld.h"
#include "levels/LevelControl_Cha.h"
#include "levels/LevelManager.h"
#include "sdk/RozezaConfig.h"
#include "sdk/ads/AdsController.h"
#include "sdk/ads/GameADManager.h"
#include "sdk/analytics/GameAnalyticsManager.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/RegisterScreens.h"
#include "ui/widgets/WashProgressBar.h"

namespace ScreensTest {

class RecordingWorld : public ILevelWorld {
public:
    void Initialize() override {}
    void SetOnLoadComplete(const LoadCompleteCallback& cb) override { onLoad = cb; }
    void SetOnDirtClean(const DirtCleanCallback& cb) override { onClean = cb; }
    void SetDirtObj(const std::string&) override {}
    void SetConfig(const std::string& name) override { configs.push_back(name); }
    void SetState(ELevelWorldState s) override { states.push_back(s); }
    void CleanAllDirt() override {}
    void SetHitData(bool, Engine::Vec3) override {}
    void SetRotateSpeed(float) override {}
    // The dirt of the level being loaded is in place.
    void FinishLoad(int32_t count) {
        if (onLoad) onLoad(count);
    }

    LoadCompleteCallback onLoad;
    DirtCleanCallback onClean;
    std::vector<std::string> configs;
    std::vector<ELevelWorldState> states;
};

class GameScreensFixture : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        static bool tablesLoaded = false;
        if (!tablesLoaded) {
            Engine::UI::RegisterUIComponents();
            RegisterScreens();
            Assets::Config::ConfigManger::Instance().Initialize();
            tablesLoaded = true;
        }
        WashProgressBar::SetSource(nullptr);
        RozezaConfig::Initialize();
        StartSound();
        VibratorTool::Instance();
        UIManager::Instance().Initialize();
        PlayerData::Instance().Initialize();
        LevelManager::Instance().UseWorld(&world);
        LevelManager::Instance().Initialize();
        GameManager::Instance().Initialize();
        GameAnalyticsManager::Instance().Initialize();
        GameADManager::instance()->Initialize();
        AdsController::Instance()->Initialize();
    }

    void TearDown() override {
        UIManager::Instance().DestroyAllGameUI();
        GameManager::Instance().CurCompleteLvData = nullptr;
        LevelManager::Instance().UseWorld(nullptr);
        ScreensFixture::TearDown();
    }

    static UIManager& Screens() { return UIManager::Instance(); }
    // The named child of a shown screen.
    Engine::GameObject* Find(const std::string& screen, const std::string& path) {
        Engine::Transform* layers[] = {Screens().BottomCanvas(), Screens().MiddleCanvas(),
                                       Screens().TopCanvas()};
        for (Engine::Transform* c : layers)
            if (Engine::Transform* t = c ? c->Find(screen + "/" + path) : nullptr)
                return t->gameObject();
        ADD_FAILURE() << "no " << screen << "/" << path;
        return nullptr;
    }
    // A tap on the named child of a shown screen; a missing one fails the test with its path.
    using ScreensFixture::Tap;
    void Tap(const std::string& screen, const std::string& path) {
        if (Engine::GameObject* go = Find(screen, path)) Tap(go);
    }
    template <class T>
    T* Widget(const std::string& screen, const std::string& path) {
        Engine::GameObject* go = Find(screen, path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    std::string TextOf(const std::string& screen, const std::string& path) {
        auto* t = Widget<Engine::UI::Text>(screen, path);
        return t ? t->GetText() : "<none>";
    }
    bool Visible(const std::string& screen, const std::string& path) {
        Engine::GameObject* go = Find(screen, path);
        return go && go->ActiveInHierarchy();
    }

    RecordingWorld world;
};

}  // namespace ScreensTest
