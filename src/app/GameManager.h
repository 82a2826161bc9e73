#pragma once
// The game flow: the first screens at launch, starting a level from the menu, reacting to a
// completed level, and the way from the result screen to the next level or back to the menu.
// The level state lives in the level manager; screens are opened and closed by name.
//
//   phase                  visible screens
//   menu                   MenuUI, SettingUI, CoinUI
//   play                   GameUI, SettingUI, CoinUI
//   level complete, 2.5 s  CoinUI only, while the model plays its success animation
//   result                 GameOverUI, CoinUI
//
// Main thread only.

#include <cstdint>

#include "Config/LevelData.h"
#include "framework/singleton/Singleton.h"
#include "ui/framework/IGameFlow.h"

class LevelManager;
class GameAnalyticsManager;

class GameManager : public Singleton<GameManager>, public IGameFlow {
public:
    // Game time between a level's completion and the result screen.
    static constexpr float kResultDelaySeconds = 2.5f;

    GameManager() = default;

    // The record of the level completed last (the result screen reads its coins and id).
    const Assets::Config::LevelData* CurCompleteLvData = nullptr;

    // Takes the level manager and analytics, and installs itself as the screens' game flow and as
    // the level manager's completion handler (App::InstallGameFlowLinks, app/UpwardLinks.h).
    void Initialize() override;
    void LaunchGame();
    void StartGame() override;
    void GameComplete(const Assets::Config::LevelData* completeLvData);
    void ToNextLevel() override;
    void BackToMenu(EBackToMenuType type) override;
    const Assets::Config::LevelData* CompletedLevel() const override { return CurCompleteLvData; }

private:
    void ShowGameOverUI();

    LevelManager* _levelManager = nullptr;
    GameAnalyticsManager* _analyticsManager = nullptr;
};
