/*
 * Stores the root and finds both the text and its counting widget on the child "Num".
 */
#include "ui/screens/CoinUIBase.h"

#include "ui/screens/ScreenLayout.h"

void CoinUIBase::OnInitialize(Engine::Transform* uiRoot) {
    using namespace ScreenLayout;
    Tran_UIRoot = uiRoot;
    Txt_Num = Find<Engine::UI::Text>(uiRoot, "Num", "CoinUI");
    TweenNumber_Num = Find<TweenNumber>(uiRoot, "Num", "CoinUI");
}
