/*
 * Looks up the level list's back button and its scrolling content by path below the screen's root.
 */
#include "ui/screens/LevelUIBase.h"

#include "ui/screens/ScreenLayout.h"

void LevelUIBase::OnInitialize(Engine::Transform* uiRoot) {
    using namespace ScreenLayout;
    constexpr std::string_view screen = "LevelUI";
    Tran_UIRoot = uiRoot;
    Btn_Back = Find<UIButton>(uiRoot, "Back", screen);
    UIDynamic_Content = Find<UIDynamic>(uiRoot, "Scroll View/Viewport/Content", screen);
}
