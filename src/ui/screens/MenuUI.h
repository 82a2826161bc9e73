#pragma once
// The main menu: start the loaded level, or open the skin shop, the level list or the challenge
// list over it.

#include <string_view>

#include "ui/screens/MenuUIBase.h"

class MenuUI : public MenuUIBase {
public:
    static constexpr std::string_view NAME = "MenuUI";

    void OnInitialize(Engine::Transform* uiRoot) override;

private:
    void BindingBtnEvent();
    void BtnEvnt_StartGame();
    void BtnEvnt_Skin();
    void BtnEvnt_Level();
    void BtnEvnt_AdvLevel();
};
