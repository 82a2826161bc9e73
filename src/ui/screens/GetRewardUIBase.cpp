/*
 * Looks up the prize screen's widgets by path below its root and stores them for the screen's
 * logic.
 */
#include "ui/screens/GetRewardUIBase.h"

#include "ui/screens/ScreenLayout.h"

void GetRewardUIBase::OnInitialize(Engine::Transform* uiRoot) {
    using namespace ScreenLayout;
    constexpr std::string_view screen = "GetRewardUI";
    Tran_UIRoot = uiRoot;
    Txt_Name = Find<Engine::UI::Text>(uiRoot, "Name", screen);
    Img_skinIcon = Find<Engine::UI::Image>(uiRoot, "skinIcon", screen);
    // Icon and count share the parent "CoinObj"; GetRewardUI animates the icon's parent and relies
    // on this grouping.
    Img_CoinIcon = Find<Engine::UI::Image>(uiRoot, "CoinObj/CoinIcon", screen);
    Txt_CoinCount = Find<Engine::UI::Text>(uiRoot, "CoinObj/CoinCount", screen);
    Btn_Close = Find<UIButton>(uiRoot, "Close", screen);
}
