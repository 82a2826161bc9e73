/*
 * Looks up the result card's widgets by path under the screen's root; GameOverUI::OnInitialize
 * runs this first, since its listeners and button delays attach to what is found here.
 */
#include "ui/screens/GameOverUIBase.h"

#include "ui/screens/ScreenLayout.h"

void GameOverUIBase::OnInitialize(Engine::Transform* uiRoot) {
    using namespace ScreenLayout;
    using Engine::UI::Image;
    using Engine::UI::Text;
    constexpr std::string_view screen = "GameOverUI";
    Tran_UIRoot = uiRoot;
    Btn_Back = Find<UIButton>(uiRoot, "Back", screen);
    Btn_ADGet = Find<UIButton>(uiRoot, "ADGet", screen);
    Txt_Title = Find<Text>(uiRoot, "Title", screen);
    Txt_Praise = Find<Text>(uiRoot, "Praise", screen);
    Txt_UnlockTip = Find<Text>(uiRoot, "UnlockTip", screen);
    Img_ChaLvIcon = Find<Image>(uiRoot, "ChaLvIcon", screen);
    Img_Progress = Find<Image>(uiRoot, "ChaLvIcon/Progress", screen);
    Txt_ProgressNum = Find<Text>(uiRoot, "ChaLvIcon/ProgressNum", screen);
    // This child's name is also spelled out in GameOverUI's kFrontPlaces and CoinUI's kPaidFrom,
    // so a rename must reach all three.
    Txt_CoinNum = Find<Text>(uiRoot, "CoinNum", screen);
    Btn_Next = Find<UIButton>(uiRoot, "Next", screen);
    Txt_Next_Text = Find<Text>(uiRoot, "Next/Text", screen);
}
