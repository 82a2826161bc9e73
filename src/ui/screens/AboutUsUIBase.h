#pragma once
// Layout of the about page: its close button.

#include "engine/scene/Object.h"
#include "ui/framework/UIBase.h"
#include "ui/widgets/UIButton.h"

class AboutUsUIBase : public UIBase {
public:
    Engine::Transform* Tran_UIRoot = nullptr;
    Engine::Ref<UIButton> Btn_Close;

    EUICanvas GetUICanvas() override { return EUICanvas::Top; }
    void OnInitialize(Engine::Transform* uiRoot) override;
};
