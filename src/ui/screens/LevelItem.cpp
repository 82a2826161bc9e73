/*
 * Draws one cell of the level list from its record and the normal track's progress, and reports a
 * press as a message with the level's id. InitItem may run many times on the same cell with
 * different records, so it first resets the colour and both buttons, then picks the locked or open
 * look, and last applies the current-level override.
 */
#include "ui/screens/LevelItem.h"

#include "Config/LevelData.h"
#include "framework/message/MessageCenter.h"
#include "framework/message/MessageID.h"
#include "levels/LevelControl_Nor.h"
#include "levels/LevelManager.h"
#include "ui/screens/ScreenLayout.h"

void LevelItem::OnCreate() {
    LvItemBase::OnCreate();
    using namespace ScreenLayout;
    constexpr std::string_view cell = "LevelItem";
    Btn_PlayAgain = Find<UIButton>(transform(), "PlayAgain", cell);
    Btn_Play = Find<UIButton>(transform(), "Play", cell);
    if (Btn_PlayAgain) Btn_PlayAgain->onClick.AddListener(this, &LevelItem::BtnEvnt_PlayAgain);
    if (Btn_Play) Btn_Play->onClick.AddListener(this, &LevelItem::BtnEvnt_Play);
    _levelControl = LevelManager::Instance().LvControl_Nor();
}

void LevelItem::InitItem(const Assets::Config::LevelData* levelData) {
    LvItemBase::InitItem(levelData);
    // The level manager may have rebuilt its controls since this cell was made (a new game
    // session): read the current one instead of trusting the pointer taken at creation.
    _levelControl = LevelManager::Instance().LvControl_Nor();
    // Undoes the black tint that an earlier record may have left on this cell.
    if (Img_Icon) Img_Icon->SetColor(Engine::Color::White());
    SetShown(Btn_PlayAgain.Get(), false);
    SetShown(Btn_Play.Get(), false);
    if (!levelData) return;

    // Without a control, progress counts as 0, which leaves only level 1 open.
    const uint32_t passLvID = _levelControl ? _levelControl->PassLvID() : 0;
    // With passLvID 4, levels 1 to 4 are open in colour, level 5 is open but black, and level 6
    // onward is locked.
    if (levelData->ID > passLvID + 1) {
        SetShown(Img_Lock.Get(), true);
        SetShown(Img_IconBg.Get(), false);
        SetShown(Img_Icon.Get(), false);
    } else {
        SetIcon(levelData->Icon);
        SetShown(Img_Lock.Get(), false);
        SetShown(Img_IconBg.Get(), true);
        SetShown(Img_Icon.Get(), true);
        SetShown(Btn_PlayAgain.Get(), true);
        if (levelData->ID == passLvID + 1 && Img_Icon) Img_Icon->SetColor(Engine::Color::Black());
    }
    const Assets::Config::LevelData* current =
        _levelControl ? _levelControl->CurLevelData() : nullptr;
    // Comes after the look is chosen because it swaps the replay button that the open branch has
    // just shown.
    if (current && current->ID == levelData->ID) {
        SetShown(Btn_PlayAgain.Get(), false);
        SetShown(Btn_Play.Get(), true);
    }
}

void LevelItem::BtnEvnt_Play() {
    if (CurData) MessageCenter::SendMessage(MessageID::UI_LEVEL_CHOOSE_LV, CurData->ID);
}

void LevelItem::BtnEvnt_PlayAgain() {
    if (CurData) MessageCenter::SendMessage(MessageID::UI_LEVEL_CHOOSE_LV, CurData->ID);
}
