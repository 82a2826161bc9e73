/*
 * Fills the recycling list with the records of the normal level table and passes the player's
 * choice to LevelManager. OnInitialize reads the table, binds the callback that fills a cell and
 * captures the layout; OnShow applies the layout before it starts the list. The choice comes back
 * as a message, which ChooseLevel handles by closing the screen.
 */
#include "ui/screens/LevelUI.h"

#include "Config/ConfigManger.h"
#include "framework/message/MessageCenter.h"
#include "framework/message/MessageID.h"
#include "levels/LevelManager.h"
#include "ui/framework/UIManager.h"

void LevelUI::OnInitialize(Engine::Transform* uiRoot) {
    LevelUIBase::OnInitialize(uiRoot);
    if (Btn_Back) Btn_Back->onClick.AddListener(this, &LevelUI::BtnEvnt_Back);
    LevelList = Assets::Config::ConfigManger::Instance().LevelData.GetDataList();
    if (UIDynamic_Content)
        UIDynamic_Content->UpdateItem2 = EXTEND_CALLBACK(this, &LevelUI::UpdateLevelItem2);
    levelItems.assign(LevelList.size(), nullptr);
    _fit.Capture(uiRoot, UIDynamic_Content.Get());
}

void LevelUI::OnShow(const UIArgs&) {
    MessageCenter::AddListener(MessageID::UI_LEVEL_CHOOSE_LV,
                               EXTEND_CALLBACK(this, &LevelUI::ChooseLevel));
    _fit.Apply();
    if (UIDynamic_Content) UIDynamic_Content->Init(static_cast<int>(LevelList.size()));
}

void LevelUI::OnClose() {
    MessageCenter::RemoveListener(MessageID::UI_LEVEL_CHOOSE_LV,
                                  EXTEND_CALLBACK(this, &LevelUI::ChooseLevel));
}

void LevelUI::BtnEvnt_Back() {
    UIManager::Instance().CloseGameUI(NAME);
}

void LevelUI::ChooseLevel(uint32_t lvid) {
    LevelManager::Instance().ChooseLevel(ELevelMode::Normal, lvid);
    // Closed whatever the level manager made of the id: the player asked to leave the list.
    UIManager::Instance().CloseGameUI(NAME);
}

// `index` picks the record and `itemIndex` the cell: with 12 and 3, the cell in slot 3 is filled
// from record 12. An `index` outside the table is ignored, while an `itemIndex` outside the slots
// only bypasses the cache.
void LevelUI::UpdateLevelItem2(Engine::GameObject* item, int index, int itemIndex) {
    if (!item || index < 0 || index >= static_cast<int>(LevelList.size())) return;
    LevelItem* cell = nullptr;
    if (itemIndex >= 0 && itemIndex < static_cast<int>(levelItems.size())) {
        // The component is looked up when its slot is empty and then kept, so refilling a cell
        // while scrolling needs no new search.
        if (!levelItems[static_cast<size_t>(itemIndex)])
            levelItems[static_cast<size_t>(itemIndex)] = item->GetComponent<LevelItem>();
        cell = levelItems[static_cast<size_t>(itemIndex)].Get();
    } else {
        cell = item->GetComponent<LevelItem>();
    }
    if (cell) cell->InitItem(LevelList[static_cast<size_t>(index)]);
}
