#pragma once
// Layout of the prize screen: its title (set by the template), the won skin's icon or the coin
// icon with the count, and the close button. On the top canvas.

#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/framework/UIBase.h"
#include "ui/widgets/UIButton.h"

class GetRewardUIBase : public UIBase {
public:
    Engine::Transform* Tran_UIRoot = nullptr;
    Engine::Ref<Engine::UI::Text> Txt_Name;
    Engine::Ref<Engine::UI::Image> Img_skinIcon;
    Engine::Ref<Engine::UI::Image> Img_CoinIcon;
    Engine::Ref<Engine::UI::Text> Txt_CoinCount;
    Engine::Ref<UIButton> Btn_Close;

    EUICanvas GetUICanvas() override { return EUICanvas::Top; }
    void OnInitialize(Engine::Transform* uiRoot) override;
};
