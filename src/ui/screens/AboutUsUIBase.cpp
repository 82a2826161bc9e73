/*
 * Stores the screen root and finds the close button under it.
 */
#include "ui/screens/AboutUsUIBase.h"

#include "ui/screens/ScreenLayout.h"

void AboutUsUIBase::OnInitialize(Engine::Transform* uiRoot) {
    Tran_UIRoot = uiRoot;
    Btn_Close = ScreenLayout::Find<UIButton>(uiRoot, "Close", "AboutUsUI");
}
