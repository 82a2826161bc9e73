/*
 * Runs the layout base first, since it fills in the button whose click closes the screen.
 */
#include "ui/screens/AboutUsUI.h"

#include "ui/framework/UIManager.h"

void AboutUsUI::OnInitialize(Engine::Transform* uiRoot) {
    AboutUsUIBase::OnInitialize(uiRoot);
    if (Btn_Close) Btn_Close->onClick.AddListener(this, &AboutUsUI::BtnEvnt_Close);
}

void AboutUsUI::BtnEvnt_Close() {
    UIManager::Instance().CloseGameUI(NAME);
}
