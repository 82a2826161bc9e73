#include "ui/screens/MenuUIBase.h"

#include "ui/screens/LandscapeFit.h"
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
    // Portrait screens have room for the hint between the model and the start button, where
    // the template puts it; on a wide screen that band is the model's lower half, so the hint
    // moves up to the top, 940 x 80 centred 170 below it (under the coin counter's row).
    if (Engine::GameObject* hint = FindObject(uiRoot, "Hint", screen))
        hint->AddComponent<LandscapeFit>()->Set({{0.5f, 1}, {0.5f, 1}, {-470, -250}, {470, -170}});
}
