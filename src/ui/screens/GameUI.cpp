/*
 * Runs the in-game bar: it shows the current level's name, sends the home button to the game flow
 * and supplies default sources to two widgets. Those sources are static and read the level manager
 * at the time of the call, so they hold no pointer to a screen or a level.
 */
#include "ui/screens/GameUI.h"

#include "levels/LevelControlBase.h"
#include "levels/LevelManager.h"
#include "ui/framework/UIManager.h"
#include "ui/widgets/GuideArrow.h"

void GameUI::OnInitialize(Engine::Transform* uiRoot) {
    GameUIBase::OnInitialize(uiRoot);
    BindingBtnEvent();
    // An existing source is kept, so one connected earlier wins, and initializing again changes
    // nothing.
    if (!WashProgressBar::HasSource()) WashProgressBar::SetSource(&GameUI::CurrentLevelProgress);
    if (!GuideArrow::HasSource())
        GuideArrow::SetSource(
            [] { return static_cast<int32_t>(LevelManager::Instance().Guide().Side()); });
}

void GameUI::BindingBtnEvent() {
    if (Btn_Home) Btn_Home->onClick.AddListener(this, &GameUI::BtnEvnt_Home);
}

void GameUI::OnShow(const UIArgs&) {
    const LevelControlBase* control = LevelManager::Instance().LvControl_Current();
    // Without a level control or level data the title becomes empty instead of keeping an earlier
    // level's name.
    const Assets::Config::LevelData* level = control ? control->CurLevelData() : nullptr;
    if (Txt_LevelName) Txt_LevelName->SetText(level ? level->Name : std::string());
}

void GameUI::BtnEvnt_Home() {
    if (IGameFlow* flow = UIManager::Instance().GameFlow())
        flow->BackToMenu(EBackToMenuType::InGame);
}

WashProgress GameUI::CurrentLevelProgress() {
    const LevelManager& levels = LevelManager::Instance();
    const LevelControlBase* control = levels.LvControl_Current();
    // Only a level in play (or just won) has a count; a loading level still holds the last one.
    const ELevelState state = levels.LevelState();
    if (!control || (state != ELevelState::Play && state != ELevelState::Complete)) return {};
    // The washed-off count comes first, then its threshold: 30 of 120 is returned as {30, 120}.
    return {control->CleanDirtCount(), control->TmpMaxDirtCount()};
}
