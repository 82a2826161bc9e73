#pragma once
// The layout the two offer windows (lucky box, surprise skin) share, below the panel "Image":
// the rendered box or skin on a raw image, the rewarded-video button and the give-up button. On
// the top canvas, above every other screen.

#include <string_view>

#include "engine/scene/Object.h"
#include "engine/ui/RawImage.h"
#include "ui/framework/UIBase.h"
#include "ui/widgets/UIButton.h"

class RewardOfferUIBase : public UIBase {
public:
    Engine::Transform* Tran_UIRoot = nullptr;
    Engine::Ref<Engine::UI::RawImage> RImg_RawImage;
    Engine::Ref<UIButton> Btn_ADGet;
    Engine::Ref<UIButton> Btn_Close;

    EUICanvas GetUICanvas() override { return EUICanvas::Top; }

protected:
    void FindOfferWidgets(Engine::Transform* uiRoot, std::string_view screen);
};
