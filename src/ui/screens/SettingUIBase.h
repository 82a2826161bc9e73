#pragma once
// Layout of the settings overlay: the options panel with the music, sound and vibration switches
// and the about button.

#include "engine/scene/Object.h"
#include "engine/ui/Toggle.h"
#include "ui/framework/UIBase.h"
#include "ui/widgets/UIButton.h"

class SettingUIBase : public UIBase {
public:
    Engine::Transform* Tran_UIRoot = nullptr;
    Engine::Ref<Engine::GameObject> Gobj_OptionRoot;
    Engine::Ref<Engine::UI::Toggle> Tog_Music;
    Engine::Ref<Engine::UI::Toggle> Tog_Sound;
    Engine::Ref<Engine::UI::Toggle> Tog_Vibrate;
    Engine::Ref<UIButton> Btn_AboutUs;

    EUICanvas GetUICanvas() override { return EUICanvas::Top; }
    void OnInitialize(Engine::Transform* uiRoot) override;
};
