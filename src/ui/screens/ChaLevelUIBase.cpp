/*
 * Stores the screen root and finds the back button and the grid by their paths in the template.
 */
#include "ui/screens/ChaLevelUIBase.h"

#include "ui/screens/ScreenLayout.h"

void ChaLevelUIBase::OnInitialize(Engine::Transform* uiRoot) {
    using namespace ScreenLayout;
    constexpr std::string_view screen = "ChaLevelUI";
    Tran_UIRoot = uiRoot;
    Btn_Back = Find<UIButton>(uiRoot, "Back", screen);
    UIDynamic_Content = Find<UIDynamic>(uiRoot, "Scroll View/Viewport/Content", screen);
}
