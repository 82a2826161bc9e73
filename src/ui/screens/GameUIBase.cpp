#include "ui/screens/GameUIBase.h"

#include "ui/screens/LandscapeFit.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/widgets/GuideArrow.h"

void GameUIBase::OnInitialize(Engine::Transform* uiRoot) {
    using namespace ScreenLayout;
    constexpr std::string_view screen = "GameUI";
    Tran_UIRoot = uiRoot;
    Txt_LevelName = Find<Engine::UI::Text>(uiRoot, "LevelName", screen);
    Btn_Home = Find<UIButton>(uiRoot, "Home", screen);
    WashProgressBar_WashBar = Find<WashProgressBar>(uiRoot, "WashBar", screen);
    Gobj_TurnHint = FindObject(uiRoot, "Guide/Hint", screen);
    Txt_TurnHint = Find<Engine::UI::Text>(uiRoot, "Guide/Hint/Label", screen);
    if (auto* arrow = Find<GuideArrow>(uiRoot, "Guide", screen))
        arrow->SetHint(Gobj_TurnHint.Get());
    Gobj_LeaveAsk = FindObject(uiRoot, "LeaveAsk", screen);
    Txt_LeaveTitle = Find<Engine::UI::Text>(uiRoot, "LeaveAsk/Title", screen);
    Txt_LeaveNote = Find<Engine::UI::Text>(uiRoot, "LeaveAsk/Note", screen);
    Btn_LeaveYes = Find<UIButton>(uiRoot, "LeaveAsk/Yes", screen);
    Btn_LeaveNo = Find<UIButton>(uiRoot, "LeaveAsk/No", screen);
    // On a wide screen the row of the home button and the coin counter has room in its middle:
    // the title and the bar move up into it, off a tall model's top (the guitar's head).
    if (Txt_LevelName)
        Txt_LevelName->gameObject()->AddComponent<LandscapeFit>()->Set(
            {{0.5f, 1}, {0.5f, 1}, {-380, -120}, {380, -30}});
    if (WashProgressBar_WashBar)
        WashProgressBar_WashBar->gameObject()->AddComponent<LandscapeFit>()->Set(
            {{0.5f, 1}, {0.5f, 1}, {-300, -190}, {300, -130}});
    // The turn hint follows the bar up, off the model's middle.
    if (Gobj_TurnHint)
        Gobj_TurnHint->AddComponent<LandscapeFit>()->Set(
            {{0.5f, 1}, {0.5f, 1}, {-420, -300}, {420, -206}});
}
