#pragma once
// Layout of the main menu: the start button, the skin and level buttons at the upper left, the
// challenge button at the upper right, and the hint, moved above the model on a landscape screen.

#include "engine/scene/Object.h"
#include "ui/framework/UIBase.h"
#include "ui/widgets/UIButton.h"

class MenuUIBase : public UIBase {
public:
    Engine::Transform* Tran_UIRoot = nullptr;
    Engine::Ref<UIButton> Btn_StartGame;
    Engine::Ref<Engine::GameObject> Gobj_LeftUp;
    Engine::Ref<UIButton> Btn_Skin;
    Engine::Ref<UIButton> Btn_Level;
    Engine::Ref<Engine::GameObject> Gobj_RightUp;
    Engine::Ref<UIButton> Btn_AdvLevel;

    EUICanvas GetUICanvas() override { return EUICanvas::Bottom; }
    void OnInitialize(Engine::Transform* uiRoot) override;
};
