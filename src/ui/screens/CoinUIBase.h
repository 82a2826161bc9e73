#pragma once
// Layout of the coin counter: the number, with its counting widget on the same child.

#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "ui/framework/UIBase.h"
#include "ui/widgets/TweenNumber.h"

class CoinUIBase : public UIBase {
public:
    Engine::Transform* Tran_UIRoot = nullptr;
    Engine::Ref<Engine::UI::Text> Txt_Num;
    Engine::Ref<TweenNumber> TweenNumber_Num;

    EUICanvas GetUICanvas() override { return EUICanvas::Top; }
    void OnInitialize(Engine::Transform* uiRoot) override;
};
