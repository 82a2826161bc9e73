#pragma once
// Layout of the in-game bar: the level's name, the home button, the wash-progress bar, the turn
// hint, and the question the home button asks before a level in play is thrown away.

#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "ui/framework/UIBase.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/WashProgressBar.h"

class GameUIBase : public UIBase {
public:
    Engine::Transform* Tran_UIRoot = nullptr;
    Engine::Ref<Engine::UI::Text> Txt_LevelName;
    Engine::Ref<UIButton> Btn_Home;
    Engine::Ref<WashProgressBar> WashProgressBar_WashBar;
    Engine::Ref<Engine::GameObject> Gobj_TurnHint;  // the turn hint's panel, with its text
    Engine::Ref<Engine::UI::Text> Txt_TurnHint;
    Engine::Ref<Engine::GameObject> Gobj_LeaveAsk;
    Engine::Ref<Engine::UI::Text> Txt_LeaveTitle;
    Engine::Ref<Engine::UI::Text> Txt_LeaveNote;
    Engine::Ref<UIButton> Btn_LeaveYes;
    Engine::Ref<UIButton> Btn_LeaveNo;

    EUICanvas GetUICanvas() override { return EUICanvas::Middle; }
    void OnInitialize(Engine::Transform* uiRoot) override;
};
