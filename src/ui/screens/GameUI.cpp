#include "ui/screens/GameUI.h"

#include <string>

#include "Config/ConfigManger.h"
#include "levels/LevelControlBase.h"
#include "levels/LevelManager.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/TextIds.h"
#include "ui/widgets/GuideArrow.h"

void GameUI::OnInitialize(Engine::Transform* uiRoot) {
    GameUIBase::OnInitialize(uiRoot);
    BindingBtnEvent();
    if (!WashProgressBar::HasSource()) WashProgressBar::SetSource(&GameUI::CurrentLevelProgress);
    if (!GuideArrow::HasSource())
        GuideArrow::SetSource(
            [] { return static_cast<int32_t>(LevelManager::Instance().Guide().Side()); });
    if (!GuideArrow::HasHintSource())
        GuideArrow::SetHintSource([] { return LevelManager::Instance().Guide().Hint(); });
    if (Txt_TurnHint) {
        const std::string& hint =
            Assets::Config::ConfigManger::Instance().GetTextContent(TextIds::kTurnHint);
        if (!hint.empty()) Txt_TurnHint->SetText(hint);
    }
}

void GameUI::BindingBtnEvent() {
    if (Btn_Home) Btn_Home->onClick.AddListener(this, &GameUI::BtnEvnt_Home);
    if (Btn_LeaveYes) Btn_LeaveYes->onClick.AddListener(this, &GameUI::BtnEvnt_LeaveYes);
    if (Btn_LeaveNo) Btn_LeaveNo->onClick.AddListener(this, &GameUI::BtnEvnt_LeaveNo);
}

void GameUI::OnShow(const UIArgs&) {
    const LevelControlBase* control = LevelManager::Instance().LvControl_Current();
    const Assets::Config::LevelData* level = control ? control->CurLevelData() : nullptr;
    if (Txt_LevelName) Txt_LevelName->SetText(level ? level->Name : std::string());
    ShowLeaveAsk(false);
}

void GameUI::ShowLeaveAsk(bool shown) {
    if (Engine::GameObject* ask = Gobj_LeaveAsk.Get()) ask->SetActive(shown);
    if (!shown) return;
    // The texts by id, read when shown so a language switch needs no restart.
    const auto& config = Assets::Config::ConfigManger::Instance();
    const auto put = [&config](Engine::UI::Text* text, int32_t id) {
        const std::string& content = config.GetTextContent(id);
        if (text && !content.empty()) text->SetText(content);
    };
    put(Txt_LeaveTitle.Get(), TextIds::kLeaveTitle);
    put(Txt_LeaveNote.Get(), TextIds::kLeaveNote);
    if (Btn_LeaveYes)
        put(Btn_LeaveYes->gameObject()->GetComponentInChildren<Engine::UI::Text>(),
            TextIds::kLeaveYes);
    if (Btn_LeaveNo)
        put(Btn_LeaveNo->gameObject()->GetComponentInChildren<Engine::UI::Text>(),
            TextIds::kLeaveNo);
}

void GameUI::BtnEvnt_Home() {
    // A level in play holds the player's washing: ask first. A won level (the bar is still up
    // for a moment) or a template without the question leaves at once.
    const bool playing = LevelManager::Instance().LevelState() == ELevelState::Play;
    if (playing && Gobj_LeaveAsk) {
        ShowLeaveAsk(true);
        return;
    }
    BtnEvnt_LeaveYes();
}

void GameUI::BtnEvnt_LeaveYes() {
    ShowLeaveAsk(false);
    if (IGameFlow* flow = UIManager::Instance().GameFlow())
        flow->BackToMenu(EBackToMenuType::InGame);
}

void GameUI::BtnEvnt_LeaveNo() {
    ShowLeaveAsk(false);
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
