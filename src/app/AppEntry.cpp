/*
 * Runs the start-up list once from Start, then drives each frame and saves the settings where the
 * app may stop. StartupSteps only builds the list; RunStartup executes it in order and records
 * each name. Managers that live in the scene may be absent, so their steps test the instance first
 * and let start-up continue without it. Update hands over to FrameStep, which advances the
 * scheduler before it looks at the back key.
 */
#include "app/AppEntry.h"

#include "Config/ConfigManger.h"
#include "app/GameManager.h"
#include "app/UpwardLinks.h"
#include "audio/SoundConst.h"
#include "audio/SoundManager.h"
#include "economy/PlayerData.h"
#include "economy/SkinManager.h"
#include "economy/SkinViewManager.h"
#include "economy/reward/RewardWindowManager.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/settings/SettingsStore.h"
#include "framework/scheduler/Scheduler.h"
#include "levels/LevelManager.h"
#include "sdk/RozezaConfig.h"
#include "sdk/RozezaSdkTools.h"
#include "sdk/ads/AdsController.h"
#include "sdk/ads/GameADManager.h"
#include "sdk/analytics/GameAnalyticsManager.h"
#include "ui/framework/UIManager.h"

namespace {

template <class T>
void InitializeSceneSingleton(const char* name) {
    if (T* instance = T::Instance())
        instance->Initialize();
    else
        Engine::Log::Error(std::string("Start-up: no ") + name + " (the scene lacks \"Main\")",
                           "Main");
}

}  // namespace

std::vector<Main::StartupStep> Main::StartupSteps() {
    return {
        {"RozezaConfig", [] { RozezaConfig::Initialize(); }},
        {"ConfigManger", [] { Assets::Config::ConfigManger::Instance().Initialize(); }},
        {"SoundManager", [] { InitializeSceneSingleton<SoundManager>("SoundManager"); }},
        {"UIManager", [] { UIManager::Instance().Initialize(); }},
        {"PlayerData", [] { PlayerData::Instance().Initialize(); }},
        {"SkinManager", [] { SkinManager::Instance().Initialize(); }},
        {"SkinViewManager", [] { SkinViewManager::Instance().Initialize(); }},
        {"LevelManager", [] { LevelManager::Instance().Initialize(); }},
        {"GameManager", [] { GameManager::Instance().Initialize(); }},
        {"GameAnalyticsManager", [] { GameAnalyticsManager::Instance().Initialize(); }},
        {"GameADManager",
         [] {
             // Written out because this class spells its accessor instance(), which the helper's
             // T::Instance() does not match.
             if (GameADManager* ads = GameADManager::instance())
                 ads->Initialize();
             else
                 Engine::Log::Error("Start-up: no GameADManager (the scene lacks \"Main\")",
                                    "Main");
         }},
        {"AdsController", [] { InitializeSceneSingleton<AdsController>("AdsController"); }},
        {"RewardWindowManager",
         [] {
             App::InstallRewardWindowHost();
             RewardWindowManager::Instance().Initialize();
         }},
        {"LaunchGame", [] { GameManager::Instance().LaunchGame(); }},
        {"ShowBannerAD",
         [] {
             // Silent when absent, because the controller's own step above has already logged it;
             // the same holds for the music below.
             if (AdsController* ads = AdsController::Instance()) ads->ShowBannerAD();
         }},
        {"PlayMusic",
         [] {
             if (SoundManager* sound = SoundManager::Instance())
                 sound->PlayMusic(Const::Sound::BGM);
         }},
    };
}

void Main::RunStartup() {
    if (_started) return;
    // Set before the loop, so a step that calls RunStartup again returns at once instead of
    // starting the sequence anew.
    _started = true;
    for (const StartupStep& step : StartupSteps()) {
        step.run();
        // Reached only when the step returns, so after an exception the list ends at the step
        // before. A step that merely logged a missing manager still counts.
        _completedSteps.push_back(step.name);
    }
}

void Main::Start() {
    RunStartup();
}

void Main::Update() {
    FrameStep();
}

void Main::FrameStep() {
    Scheduler::Instance().Update();
    if (Engine::Input::Instance().BackKeyDown()) {
        // Saved before the SDK is asked to exit, since the app may not run on afterwards.
        Engine::SettingsStore::Instance().Save();
        if (RozezaSdkTools* sdk = RozezaSdkTools::instance()) sdk->ExitSDK();
    }
}

// The flag is ignored, so both pausing and resuming save.
void Main::OnApplicationPause(bool) {
    Engine::SettingsStore::Instance().Save();
}

void Main::OnApplicationQuit() {
    ScenoSingleton<Main>::OnApplicationQuit();
    Engine::SettingsStore::Instance().Save();
}
