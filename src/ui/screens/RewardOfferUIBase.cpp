/*
 * Fills the widget fields shared by the offer windows; `screen` only labels the log lines, and a
 * failed lookup leaves its field null.
 */
#include "ui/screens/RewardOfferUIBase.h"

#include "ui/screens/ScreenLayout.h"

void RewardOfferUIBase::FindOfferWidgets(Engine::Transform* uiRoot, std::string_view screen) {
    using namespace ScreenLayout;
    Tran_UIRoot = uiRoot;
    RImg_RawImage = Find<Engine::UI::RawImage>(uiRoot, "Image/RawImage", screen);
    Btn_ADGet = Find<UIButton>(uiRoot, "Image/ADGet", screen);
    Btn_Close = Find<UIButton>(uiRoot, "Image/Close", screen);
}
