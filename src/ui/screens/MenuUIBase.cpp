#include "ui/screens/MenuUIBase.h"

#include "ui/screens/ScreenLayout.h"

void MenuUIBase::OnInitialize(Engine::Transform* uiRoot) {
    using namespace ScreenLayout;
    constexpr std::string_view screen = "MenuUI";
    Tran_UIRoot = uiRoot;
    Btn_StartGame = Find<UIButton>(uiRoot, "StartGame", screen);
    Gobj_LeftUp = FindObject(uiRoot, "LeftUp", screen);
    Btn_Skin = Find<UIButton>(uiRoot, "LeftUp/Skin", screen);
    Btn_Level = Find<UIButton>(uiRoot, "LeftUp/Level", screen);
    Gobj_RightUp = FindObject(uiRoot, "RightUp", screen);
    Btn_AdvLevel = Find<UIButton>(uiRoot, "RightUp/AdvLevel", screen);
}
