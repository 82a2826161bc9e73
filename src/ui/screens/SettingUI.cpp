/*
 * Keeps three switches in step with the sound manager and the vibration tool, which own the
 * values. Showing the screen pushes the owners' values into the switches; a change by the player
 * travels the other way, through a handler that updates the off look and then the owner. The
 * listeners are bound in OnInitialize, so they are already active when InitUI sets the switches.
 */
#include "ui/screens/SettingUI.h"

#include "audio/SoundManager.h"
#include "audio/VibratorTool.h"
#include "engine/scene/GameObject.h"
#include "ui/framework/UIManager.h"

void SettingUI::OnInitialize(Engine::Transform* uiRoot) {
    SettingUIBase::OnInitialize(uiRoot);
    BindingBtnEvent();
    // Done only here: OnShow leaves the panel as it is, open or closed.
    if (Gobj_OptionRoot) Gobj_OptionRoot->SetActive(false);
}

void SettingUI::BindingBtnEvent() {
    if (Btn_AboutUs) Btn_AboutUs->onClick.AddListener(this, &SettingUI::BtnEvnt_AboutUs);
    if (Tog_Music) Tog_Music->onValueChanged.AddListener(this, &SettingUI::TogEvnt_Music);
    if (Tog_Sound) Tog_Sound->onValueChanged.AddListener(this, &SettingUI::TogEvnt_Sound);
    if (Tog_Vibrate) Tog_Vibrate->onValueChanged.AddListener(this, &SettingUI::TogEvnt_Vibrate);
}

void SettingUI::OnShow(const UIArgs&) {
    InitUI();
}

void SettingUI::InitUI() {
    VibratorTool* vibrator = VibratorTool::Instance();
    SoundManager* sound = SoundManager::Instance();
    // A value that differs from the switch's runs its handler, which applies and saves that same
    // value again; an equal one changes nothing.
    if (Tog_Vibrate && vibrator) Tog_Vibrate->SetIsOn(vibrator->GetVibatorState());
    if (Tog_Sound && sound) Tog_Sound->SetIsOn(sound->SoundOn());
    if (Tog_Music && sound) Tog_Music->SetIsOn(sound->MusicOn());
    // An unchanged value runs no handler, so the off look is set here for all three. Otherwise a
    // switch could keep the template's look against its real value.
    for (Engine::UI::Toggle* t : {Tog_Vibrate.Get(), Tog_Sound.Get(), Tog_Music.Get()})
        if (t) ShowOffLook(t, !t->IsOn());
}

void SettingUI::ShowOffLook(Engine::UI::Toggle* toggle, bool off) {
    // Switches the graphic's whole object, so anything parented under it appears and disappears
    // too.
    if (Engine::UI::Graphic* look = toggle ? toggle->TargetGraphic() : nullptr)
        look->gameObject()->SetActive(off);
}

void SettingUI::BtnEvnt_AboutUs() {
    UIManager::Instance().ShowGameUI("AboutUsUI", {});
}

void SettingUI::TogEvnt_Music(bool state) {
    // Turning music off passes false, so the off image is shown and the manager, if there is one,
    // receives false.
    ShowOffLook(Tog_Music.Get(), !state);
    if (SoundManager* sound = SoundManager::Instance()) sound->SetMusicState(state);
}

void SettingUI::TogEvnt_Sound(bool state) {
    ShowOffLook(Tog_Sound.Get(), !state);
    // Switches the effect sources and saves the switch in one step.
    if (SoundManager* sound = SoundManager::Instance()) sound->SetSoundState(state);
}

void SettingUI::TogEvnt_Vibrate(bool state) {
    ShowOffLook(Tog_Vibrate.Get(), !state);
    if (VibratorTool* vibrator = VibratorTool::Instance()) vibrator->SetVibatorState(state);
}
