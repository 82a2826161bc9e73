/*
 * Looks up the settings widgets by path. The switches and the about button are children of
 * OptionRoot, so hiding that one object hides them all.
 */
#include "ui/screens/SettingUIBase.h"

#include "ui/screens/ScreenLayout.h"

void SettingUIBase::OnInitialize(Engine::Transform* uiRoot) {
    using namespace ScreenLayout;
    constexpr std::string_view screen = "SettingUI";
    Tran_UIRoot = uiRoot;
    Gobj_OptionRoot = FindObject(uiRoot, "OptionRoot", screen);
    Tog_Music = Find<Engine::UI::Toggle>(uiRoot, "OptionRoot/Music", screen);
    Tog_Sound = Find<Engine::UI::Toggle>(uiRoot, "OptionRoot/Sound", screen);
    Tog_Vibrate = Find<Engine::UI::Toggle>(uiRoot, "OptionRoot/Vibrate", screen);
    Btn_AboutUs = Find<UIButton>(uiRoot, "OptionRoot/AboutUs", screen);
}
