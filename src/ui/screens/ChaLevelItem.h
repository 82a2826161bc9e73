#pragma once
// A cell of the challenge level list. Levels past the one progress is earned for are locked;
// that level shows its progress ("{0}%" and a fill) on a black icon; reached levels below it
// offer a rewarded video to unlock them, unlocked ones a play button that sends
// "UI_CHALEVEL_CHOOSE_LV".
//
// The video's reward unlocks the level itself and only then tells the screen
// ("UI_CHALEVEL_UNLOCK_LV") to refresh: a video that completes after the screen was closed
// still unlocks the level the player paid for with the watching.

#include <cstdint>

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "ui/screens/LvItemBase.h"
#include "ui/widgets/UIButton.h"

class LevelControl_Cha;

class ChaLevelItem final : public Engine::ComponentBase<ChaLevelItem, LvItemBase> {
public:
    Engine::Ref<Engine::GameObject> Gobj_Progress;
    Engine::Ref<Engine::UI::Image> Img_Progress;
    Engine::Ref<Engine::UI::Text> Txt_Progress;
    Engine::Ref<UIButton> Btn_AdUnlock;
    Engine::Ref<UIButton> Btn_Play;

    void InitItem(const Assets::Config::LevelData* levelData) override;

    void BtnEvnt_Play();
    void BtnEvnt_ADUnlock();
    // The reward of a completed video for `lvid`: unlocks it in the challenge track, then tells
    // a shown challenge screen. Needs no cell, so it is safe however late the video completes.
    static void OnUnlockVideoWatched(uint32_t lvid);

protected:
    void OnCreate() override;

private:
    LevelControl_Cha* _levelControl = nullptr;
};
