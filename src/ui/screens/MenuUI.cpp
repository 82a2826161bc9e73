/*
 * Connects the menu's four buttons to the screen manager. Starting closes this screen and hands
 * over to the game flow, while the other three handlers open a screen by name and leave the menu
 * open.
 */
#include "ui/screens/MenuUI.h"

#include "ui/framework/UIManager.h"

void MenuUI::OnInitialize(Engine::Transform* uiRoot) {
    MenuUIBase::OnInitialize(uiRoot);
    // Must follow the base call, which fills the button fields; a field still empty here gets no
    // listener.
    BindingBtnEvent();
}

void MenuUI::BindingBtnEvent() {
    if (Btn_StartGame) Btn_StartGame->onClick.AddListener(this, &MenuUI::BtnEvnt_StartGame);
    if (Btn_Skin) Btn_Skin->onClick.AddListener(this, &MenuUI::BtnEvnt_Skin);
    if (Btn_Level) Btn_Level->onClick.AddListener(this, &MenuUI::BtnEvnt_Level);
    if (Btn_AdvLevel) Btn_AdvLevel->onClick.AddListener(this, &MenuUI::BtnEvnt_AdvLevel);
}

void MenuUI::BtnEvnt_StartGame() {
    // The menu goes first, so the game flow opens the in-game bar over an empty bottom canvas.
    UIManager::Instance().CloseGameUI(NAME);
    if (IGameFlow* flow = UIManager::Instance().GameFlow()) flow->StartGame();
}

void MenuUI::BtnEvnt_Skin() {
    UIManager::Instance().ShowGameUI("ShopUI", {});
}

void MenuUI::BtnEvnt_Level() {
    UIManager::Instance().ShowGameUI("LevelUI", {});
}

void MenuUI::BtnEvnt_AdvLevel() {
    UIManager::Instance().ShowGameUI("ChaLevelUI", {});
}
