/*
 * Moves the game between menu, play and result by calling the level manager, the screen manager
 * and analytics. Initialize has to run first, because the flow methods use the pointers it stores.
 * A finished level enters through GameComplete, which keeps the record and starts a timer; when
 * that fires, the result screen opens, and ToNextLevel or BackToMenu leads on from there.
 */
#include "app/GameManager.h"

#include "app/UpwardLinks.h"
#include "audio/SoundConst.h"
#include "audio/SoundManager.h"
#include "framework/message/MessageCenter.h"
#include "framework/message/MessageID.h"
#include "framework/scheduler/Scheduler.h"
#include "levels/LevelControlBase.h"
#include "levels/LevelManager.h"
#include "sdk/analytics/GameAnalyticsManager.h"
#include "ui/framework/UIManager.h"

void GameManager::Initialize() {
    _levelManager = &LevelManager::Instance();
    _analyticsManager = &GameAnalyticsManager::Instance();
    App::InstallGameFlowLinks(*this);
}

namespace {

uint32_t CurrentLevelId(const LevelManager& levels) {
    const LevelControlBase* control = levels.LvControl_Current();
    // With no current level the id is 0, and analytics gets that.
    return control ? control->CurLvID() : 0;
}

}  // namespace

void GameManager::LaunchGame() {
    UIManager& ui = UIManager::Instance();
    ui.ShowGameUI("MenuUI", {});
    ui.ShowGameUI("SettingUI", {});
    // Nothing in this class closes CoinUI, so later steps do not reopen it.
    ui.ShowGameUI("CoinUI", {});
    _levelManager->SetLevelMode(ELevelMode::Normal);
}

void GameManager::StartGame() {
    _levelManager->LevelStart();
    UIManager& ui = UIManager::Instance();
    ui.ShowGameUI("GameUI", {});
    ui.ShowGameUI("SettingUI", {});
    _analyticsManager->LevelStart(_levelManager->LevelMode(), CurrentLevelId(*_levelManager));
}

void GameManager::GameComplete(const Assets::Config::LevelData* completeLvData) {
    // Without a sound manager the completion goes on silently.
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayOneShot(Const::Sound::LevelComplete, 1);
    // Only the pointer is kept, so the record must stay alive while the result screen reads it
    // through CompletedLevel.
    CurCompleteLvData = completeLvData;
    UIManager& ui = UIManager::Instance();
    ui.CloseGameUI("SettingUI", nullptr);
    ui.CloseGameUI("GameUI", nullptr);
    if (_levelManager->LevelMode() == ELevelMode::Normal)
        MessageCenter::SendMessage(MessageID::LEVEL_NOR_WIN);
    // One shared callback: a second completion within the delay adds no second timer.
    Scheduler::Instance().AddTimer(kResultDelaySeconds, false,
                                   EXTEND_CALLBACK(this, &GameManager::ShowGameOverUI));
    _analyticsManager->LevelFinish(_levelManager->LevelMode(), CurrentLevelId(*_levelManager));
}

void GameManager::ShowGameOverUI() {
    UIManager::Instance().ShowGameUI("GameOverUI", {});
}

void GameManager::ToNextLevel() {
    _levelManager->ToNextLv(true);
    UIManager& ui = UIManager::Instance();
    ui.CloseGameUI("GameOverUI", nullptr);
    ui.ShowGameUI("GameUI", {});
    ui.ShowGameUI("SettingUI", {});
}

void GameManager::BackToMenu(EBackToMenuType type) {
    UIManager& ui = UIManager::Instance();
    switch (type) {
        case EBackToMenuType::Settlement:
            // A finished level is left through ToNextLv, one still in play through LevelExit.
            _levelManager->ToNextLv(false);
            ui.CloseGameUI("GameOverUI", nullptr);
            break;
        case EBackToMenuType::InGame:
            _levelManager->LevelExit();
            ui.CloseGameUI("GameUI", nullptr);
            break;
        default:
            // Returns before the menu opens, so an unknown type changes nothing.
            return;
    }
    ui.ShowGameUI("MenuUI", {});
    ui.ShowGameUI("SettingUI", {});
}
