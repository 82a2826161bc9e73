#pragma once
// A cell of the normal level list. Passed levels show their icon in colour with a replay
// button, the next level to pass a black icon, later levels a lock; the track's current level
// has the play button instead of the replay button. Both buttons send "UI_LEVEL_CHOOSE_LV"
// with the level's id.

#include "engine/scene/Object.h"
#include "ui/screens/LvItemBase.h"
#include "ui/widgets/UIButton.h"

class LevelControl_Nor;

class LevelItem final : public Engine::ComponentBase<LevelItem, LvItemBase> {
public:
    Engine::Ref<UIButton> Btn_PlayAgain;
    Engine::Ref<UIButton> Btn_Play;

    void InitItem(const Assets::Config::LevelData* levelData) override;

    void BtnEvnt_Play();
    void BtnEvnt_PlayAgain();

protected:
    void OnCreate() override;

private:
    LevelControl_Nor* _levelControl = nullptr;
};
