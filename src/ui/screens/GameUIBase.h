#pragma once
// Layout of the in-game bar: the level's name, the home button, and the wash-progress bar.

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

    EUICanvas GetUICanvas() override { return EUICanvas::Middle; }
    void OnInitialize(Engine::Transform* uiRoot) override;
};
