#pragma once
// The settings overlay: switches for music, sound effects and vibration, and the way to the
// about page. Every show re-reads the three switches from their owners, so the overlay always
// shows the saved state. The options panel starts hidden; the template's own buttons open and
// close it.
//
// A switch's own image (its target graphic) is the look of the switch when it is off: it is
// visible exactly while the switch is off.

#include <string_view>

#include "ui/screens/SettingUIBase.h"

class SettingUI : public SettingUIBase {
public:
    static constexpr std::string_view NAME = "SettingUI";

    void OnInitialize(Engine::Transform* uiRoot) override;
    void OnShow(const UIArgs& paras) override;

    void InitUI();

private:
    void BindingBtnEvent();
    void BtnEvnt_AboutUs();
    void TogEvnt_Music(bool state);
    void TogEvnt_Sound(bool state);
    void TogEvnt_Vibrate(bool state);
    static void ShowOffLook(Engine::UI::Toggle* toggle, bool off);
};
