/*
 * Fills one recycled cell of the challenge list from a level record and turns its two buttons into
 * messages and a rewarded video. InitItem resets the cell, then picks one look by comparing the
 * record's ID with the ID in progress and asking the challenge control whether it is unlocked.
 * Play only sends the chosen ID, while the video path unlocks the level through the level manager
 * and then announces it.
 */
#include "ui/screens/ChaLevelItem.h"

#include <string>

#include "Config/LevelData.h"
#include "engine/settings/SettingsStore.h"
#include "framework/formatter/StringFormatter.h"
#include "framework/message/MessageCenter.h"
#include "framework/message/MessageID.h"
#include "levels/LevelControl_Cha.h"
#include "levels/LevelManager.h"
#include "sdk/AdEnums.h"
#include "sdk/ads/AdsController.h"
#include "ui/screens/ScreenLayout.h"

void ChaLevelItem::OnCreate() {
    LvItemBase::OnCreate();
    using namespace ScreenLayout;
    constexpr std::string_view cell = "ChaLevelItem";
    Gobj_Progress = FindObject(transform(), "ProgressBG", cell);
    Img_Progress = Find<Engine::UI::Image>(transform(), "ProgressBG/ProgressFG", cell);
    Txt_Progress = Find<Engine::UI::Text>(transform(), "ProgressBG/Progress", cell);
    Btn_AdUnlock = Find<UIButton>(transform(), "AdUnlock", cell);
    Btn_Play = Find<UIButton>(transform(), "Play", cell);
    // Listeners are added here, once per cell, and not in InitItem, which runs at every refill and
    // would stack them up.
    if (Btn_AdUnlock) Btn_AdUnlock->onClick.AddListener(this, &ChaLevelItem::BtnEvnt_ADUnlock);
    if (Btn_Play) Btn_Play->onClick.AddListener(this, &ChaLevelItem::BtnEvnt_Play);
    _levelControl = LevelManager::Instance().LvControl_Cha();
}

void ChaLevelItem::InitItem(const Assets::Config::LevelData* levelData) {
    LvItemBase::InitItem(levelData);
    // The level manager may have rebuilt its controls since this cell was made (a new game
    // session): read the current one instead of trusting the pointer taken at creation.
    _levelControl = LevelManager::Instance().LvControl_Cha();
    // A reused cell may still carry the black tint, buttons or progress bar of its previous level,
    // so these are cleared before any early return.
    if (Img_Icon) Img_Icon->SetColor(Engine::Color::White());
    SetShown(Btn_AdUnlock.Get(), false);
    SetShown(Btn_Play.Get(), false);
    if (Gobj_Progress) Gobj_Progress->SetActive(false);
    if (!levelData || !_levelControl) return;

    const uint32_t progressingID = _levelControl->ProgressingID();
    // With level 5 in progress, level 7 stops here as locked; levels 5 and below go on to the
    // unlock test.
    if (levelData->ID > progressingID) {
        SetShown(Img_Lock.Get(), true);
        SetShown(Img_IconBg.Get(), false);
        SetShown(Img_Icon.Get(), false);
        return;
    }
    SetIcon(levelData->Icon);
    SetShown(Img_Lock.Get(), false);
    SetShown(Img_IconBg.Get(), true);
    SetShown(Img_Icon.Get(), true);
    // Tested before the ID comparison, so a level in progress that is already unlocked gets the
    // play button, not the progress bar.
    if (_levelControl->IsLevelUnlock(levelData->ID)) {
        SetShown(Btn_Play.Get(), true);
    } else if (levelData->ID == progressingID) {
        if (Gobj_Progress) Gobj_Progress->SetActive(true);
        if (Img_Icon) Img_Icon->SetColor(Engine::Color::Black());
        const int32_t progress = _levelControl->CurProgress();
        // Progress is in percent while the fill takes a fraction: 45 gives a fill of 0.45 and the
        // text "45%".
        if (Img_Progress) Img_Progress->SetFillAmount(static_cast<float>(progress) / 100.0f);
        if (Txt_Progress) Txt_Progress->SetText(StringFormatter::Format("{0}%", progress));
    } else {
        SetShown(Btn_AdUnlock.Get(), true);
    }
}

void ChaLevelItem::BtnEvnt_Play() {
    if (CurData) MessageCenter::SendMessage(MessageID::UI_CHALEVEL_CHOOSE_LV, CurData->ID);
}

void ChaLevelItem::BtnEvnt_ADUnlock() {
    if (!CurData) return;
    AdsController* ads = AdsController::Instance();
    if (!ads) return;
    // The ID is copied now because the cell may be showing another level when the video ends.
    const uint32_t lvid = CurData->ID;
    ads->ShowRewardVideo(ERewardVideoScene::SpecialModel, std::to_string(lvid),
                         [lvid] { OnUnlockVideoWatched(lvid); });
}

void ChaLevelItem::OnUnlockVideoWatched(uint32_t lvid) {
    // The unlock and whatever its listeners store: one group.
    Engine::SettingsStore::Transaction group;
    if (LevelControl_Cha* cha = LevelManager::Instance().LvControl_Cha()) cha->UnlockLevel(lvid);
    MessageCenter::SendMessage(MessageID::UI_CHALEVEL_UNLOCK_LV, lvid);
}
