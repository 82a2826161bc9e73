#include "ui/screens/GameUIBase.h"

#include "ui/screens/ScreenLayout.h"

void GameUIBase::OnInitialize(Engine::Transform* uiRoot) {
    using namespace ScreenLayout;
    constexpr std::string_view screen = "GameUI";
    Tran_UIRoot = uiRoot;
    Txt_LevelName = Find<Engine::UI::Text>(uiRoot, "LevelName", screen);
    Btn_Home = Find<UIButton>(uiRoot, "Home", screen);
    WashProgressBar_WashBar = Find<WashProgressBar>(uiRoot, "WashBar", screen);
}
