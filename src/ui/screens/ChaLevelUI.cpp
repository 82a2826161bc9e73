/*
 * Runs the challenge level list: it takes the level records once at initialisation and lets the
 * recycling list ask for each cell through UpdateLevelItem2. Cells report back through two
 * messages, heard only between OnShow and OnClose; choosing a level closes the screen, unlocking
 * one refills the list.
 */
#include "ui/screens/ChaLevelUI.h"

#include "Config/ConfigManger.h"
#include "framework/message/MessageCenter.h"
#include "framework/message/MessageID.h"
#include "levels/LevelControl_Cha.h"
#include "levels/LevelManager.h"
#include "ui/framework/UIManager.h"

void ChaLevelUI::OnInitialize(Engine::Transform* uiRoot) {
    ChaLevelUIBase::OnInitialize(uiRoot);
    if (Btn_Back) Btn_Back->onClick.AddListener(this, &ChaLevelUI::BtnEvnt_Back);
    LevelList = Assets::Config::ConfigManger::Instance().ChaLvData.GetDataList();
    // Must be in place before the first Init in OnShow, since the list fills its cells through
    // this callback.
    if (UIDynamic_Content)
        UIDynamic_Content->UpdateItem2 = EXTEND_CALLBACK(this, &ChaLevelUI::UpdateLevelItem2);
    levelItems.assign(LevelList.size(), nullptr);
    _fit.Capture(uiRoot, UIDynamic_Content.Get());
}

void ChaLevelUI::OnShow(const UIArgs&) {
    MessageCenter::AddListener(MessageID::UI_CHALEVEL_CHOOSE_LV,
                               EXTEND_CALLBACK(this, &ChaLevelUI::ChooseLevel));
    MessageCenter::AddListener(MessageID::UI_CHALEVEL_UNLOCK_LV,
                               EXTEND_CALLBACK(this, &ChaLevelUI::UnlockLevel));
    _fit.Apply();
    if (UIDynamic_Content) UIDynamic_Content->Init(static_cast<int>(LevelList.size()));
}

void ChaLevelUI::OnClose() {
    // Each removal names the same object and method as its AddListener in OnShow; a pair that did
    // not match would leave a listener behind and double it at the next show.
    MessageCenter::RemoveListener(MessageID::UI_CHALEVEL_CHOOSE_LV,
                                  EXTEND_CALLBACK(this, &ChaLevelUI::ChooseLevel));
    MessageCenter::RemoveListener(MessageID::UI_CHALEVEL_UNLOCK_LV,
                                  EXTEND_CALLBACK(this, &ChaLevelUI::UnlockLevel));
}

void ChaLevelUI::BtnEvnt_Back() {
    UIManager::Instance().CloseGameUI(NAME);
}

void ChaLevelUI::ChooseLevel(uint32_t lvid) {
    LevelManager::Instance().ChooseLevel(ELevelMode::Challenge, lvid);
    // Closed whatever the level manager made of the id: the player asked to leave the list.
    UIManager::Instance().CloseGameUI(NAME);
}

void ChaLevelUI::UnlockLevel(uint32_t lvid) {
    // The unlock goes before the refill because InitItem asks the control whether each level is
    // unlocked.
    if (LevelControl_Cha* cha = LevelManager::Instance().LvControl_Cha()) cha->UnlockLevel(lvid);
    if (UIDynamic_Content) UIDynamic_Content->Init(static_cast<int>(LevelList.size()));
}

// `index` picks the record and `itemIndex` the cell object: after scrolling, cell 2 may show
// record 14. The component is therefore cached by `itemIndex`, which stays with the cell, and
// looked up again only while its slot is empty. A cell number beyond the slots still works through
// a direct lookup, and an index outside the records is ignored.
void ChaLevelUI::UpdateLevelItem2(Engine::GameObject* item, int index, int itemIndex) {
    if (!item || index < 0 || index >= static_cast<int>(LevelList.size())) return;
    ChaLevelItem* cell = nullptr;
    if (itemIndex >= 0 && itemIndex < static_cast<int>(levelItems.size())) {
        if (!levelItems[static_cast<size_t>(itemIndex)])
            levelItems[static_cast<size_t>(itemIndex)] = item->GetComponent<ChaLevelItem>();
        cell = levelItems[static_cast<size_t>(itemIndex)].Get();
    } else {
        cell = item->GetComponent<ChaLevelItem>();
    }
    if (cell) cell->InitItem(LevelList[static_cast<size_t>(index)]);
}
