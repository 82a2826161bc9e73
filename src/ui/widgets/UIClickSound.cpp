/*
 * Each pointer click plays the fixed button sound once, or nothing without a sound manager.
 */
#include "ui/widgets/UIClickSound.h"

#include "audio/SoundConst.h"
#include "audio/SoundManager.h"

void UIClickSound::OnPointerClick(Engine::UI::PointerEventData&) {
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayOneShot(Const::Sound::BtnClick, 1);
}
