#pragma once
// Layout of the challenge level list: the back button and the recycling grid of level cells.

#include "engine/scene/Object.h"
#include "ui/dynamic/UIDynamic.h"
#include "ui/framework/UIBase.h"
#include "ui/widgets/UIButton.h"

class ChaLevelUIBase : public UIBase {
public:
    Engine::Transform* Tran_UIRoot = nullptr;
    Engine::Ref<UIButton> Btn_Back;
    Engine::Ref<UIDynamic> UIDynamic_Content;

    EUICanvas GetUICanvas() override { return EUICanvas::Top; }
    void OnInitialize(Engine::Transform* uiRoot) override;
};
