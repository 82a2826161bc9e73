/*
 * Keeps the grid, the preview and the saved skin in step through two ids, the selected skin and
 * the equipped one. The list calls UpdateLevelItem2 for a cell; filling it leads back to IsEquip
 * and IsSelect, which answer from the ids and also record or drop the remembered cell objects.
 * Clicks arrive as SelectItem, CoinBuyItem or UnlockAfterVideo and pass the result on to
 * SkinManager. OnInit has to run before OnShow, since it loads the records and sets the fill
 * callback.
 */
#include "ui/screens/ShopUI_GunSkinObj.h"

#include <string>

#include "Config/ConfigManger.h"
#include "economy/PlayerData.h"
#include "economy/SkinManager.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/settings/SettingsStore.h"
#include "ui/dynamic/UIDynamic.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/ShopUI.h"

ShopUI_GunSkinObj::ShopUI_GunSkinObj(ShopUI* shopUI, Engine::GameObject* go)
    : ShopUI_SkinObjBase(go), _shopUI(shopUI) {
    if (Engine::GameObject* content = ScreenLayout::FindObject(
            go ? go->transform() : nullptr, "Viewport/Content", "ShopUI/GunSkinObj")) {
        UIDynamic_Content = content->GetComponent<UIDynamic>();
        if (!UIDynamic_Content)
            Engine::Log::Error("ShopUI/GunSkinObj: \"Viewport/Content\" has no UIDynamic");
    }
}

void ShopUI_GunSkinObj::OnInit() {
    _skinDataList = Assets::Config::ConfigManger::Instance().GunSkinData.GetDataList();
    if (UIDynamic* list = UIDynamic_Content.Get())
        list->UpdateItem2 = EXTEND_CALLBACK(this, &ShopUI_GunSkinObj::UpdateLevelItem2);
    // One slot per record is a starting size: slots go by cell object number, and UpdateLevelItem2
    // grows the vector when a higher number comes.
    _shopItems.assign(_skinDataList.size(), nullptr);
}

void ShopUI_GunSkinObj::OnShow() {
    // Both ids are set before RefreshList, because the cells ask for them while they are filled.
    _equipID = _selectID = SkinManager::Instance().GetCurSkin(_skinType);
    // The preview starts on the equipped skin even when its cell lies outside the cells in
    // view (the list keeps its scroll position from the last visit).
    if (const auto* record = Assets::Config::ConfigManger::Instance().GunSkinData.GetData(_equipID))
        _shopUI->ShowSkin(_skinType, record->SourceName);
    RefreshList();
}

void ShopUI_GunSkinObj::RefreshList() {
    if (UIDynamic* list = UIDynamic_Content.Get())
        list->Init(static_cast<int>(_skinDataList.size()));
}

void ShopUI_GunSkinObj::OnClose() {
    // The cell references are dropped but the ids stay; the next OnShow overwrites them.
    _equipItem.Reset();
    _selectItem.Reset();
}

void ShopUI_GunSkinObj::UpdateLevelItem2(Engine::GameObject* item, int index, int itemIndex) {
    if (!item || index < 0 || index >= static_cast<int>(_skinDataList.size()) || itemIndex < 0)
        return;
    if (static_cast<size_t>(itemIndex) >= _shopItems.size())
        _shopItems.resize(static_cast<size_t>(itemIndex) + 1);
    Engine::Ref<ShopItem>& slot = _shopItems[static_cast<size_t>(itemIndex)];
    // The component is looked up, or added, while the slot is empty; later fills of the same
    // object reuse it.
    if (!slot) {
        ShopItem* cell = item->GetComponent<ShopItem>();
        if (!cell) cell = item->AddComponent<ShopItem>();
        slot = cell;
    }
    slot->InitItem(this, _skinDataList[static_cast<size_t>(index)]);
}

ShopItem* ShopUI_GunSkinObj::StillShowing(const Engine::Ref<ShopItem>& ref, uint32_t id) {
    ShopItem* cell = ref.Get();
    // A live cell is not enough, since it may have been refilled: a reference kept for skin 3
    // whose cell now shows skin 9 gives null, and the caller leaves that cell alone.
    return cell && cell->Data && cell->Data->ID == id ? cell : nullptr;
}

bool ShopUI_GunSkinObj::IsEquip(ShopItem* cell) {
    if (!cell || !cell->Data) return false;
    if (cell->Data->ID != _equipID) {
        // Compared first, so that a cell showing some other skin does not wipe the reference to
        // the cell that is really equipped.
        if (_equipItem == cell) _equipItem.Reset();  // reused for another skin
        return false;
    }
    _equipItem = cell;  // the object filled last with the skin is the one in view
    return true;
}

bool ShopUI_GunSkinObj::IsSelect(ShopItem* cell) {
    if (!cell || !cell->Data) return false;
    if (cell->Data->ID != _selectID) {
        if (_selectItem == cell) _selectItem.Reset();
        return false;
    }
    _selectItem = cell;
    return true;
}

void ShopUI_GunSkinObj::SelectItem(ShopItem* cell) {
    if (!cell || !cell->Data) return;
    // Runs before _selectID changes, as the old cell is recognised by the old id. Selecting the
    // same cell again takes the frame off and puts it back.
    if (ShopItem* old = StillShowing(_selectItem, _selectID)) old->SetSelect(false);
    _selectID = cell->Data->ID;
    _selectItem = cell;
    cell->SetSelect(true);
    _shopUI->ShowSkin(_skinType, cell->Data->SourceName);
    // IsUnlock is the state of the cell's last refresh, so UnlockItem refreshes the cell before it
    // comes here.
    if (cell->IsUnlock()) EquipItem(cell);
}

void ShopUI_GunSkinObj::EquipItem(ShopItem* cell) {
    if (!cell || !cell->Data) return;
    if (ShopItem* old = StillShowing(_equipItem, _equipID)) old->SetEquip(false);
    _equipID = cell->Data->ID;
    _equipItem = cell;
    cell->SetEquip(true);
    SkinManager::Instance().SetCurSkin(_skinType, _equipID);
}

void ShopUI_GunSkinObj::CoinBuyItem(ShopItem* cell) {
    if (!cell || !cell->Data) return;
    PlayerData& coins = PlayerData::Instance();
    // Coins equal to the price are enough: with a price of 500, 500 coins buy and 499 return
    // before anything is spent.
    if (coins.CoinNum() < cell->Data->GetWayParam) return;
    // The coins spent, the skin owned and equipped: one commit, so no crash keeps the one
    // without the other.
    Engine::SettingsStore::Transaction group;
    coins.ReduceCoin(cell->Data->GetWayParam);
    UnlockItem(cell);
}

void ShopUI_GunSkinObj::ADBuyItem(ShopItem* cell) {
    UnlockItem(cell);
}

void ShopUI_GunSkinObj::UnlockItem(ShopItem* cell) {
    if (!cell || !cell->Data) return;
    SkinManager::Instance().UnlockSkinAndSetCurrent(_skinType, cell->Data->ID);
    // At this point the ids may still name the former skin, so the label can briefly read as
    // owned; SelectItem then sees the cell unlocked and EquipItem corrects it.
    cell->RefreshItemState();
    SelectItem(cell);
}

void ShopUI_GunSkinObj::UnlockAfterVideo(const Engine::Ref<ShopItem>& cell, uint32_t id) {
    if (ShopItem* still = StillShowing(cell, id)) {
        UnlockItem(still);
        return;
    }
    // The list gave the cell to another skin while the video played: own and equip the skin,
    // then refill the cells in view from the new ids.
    SkinManager::Instance().UnlockSkinAndSetCurrent(_skinType, id);
    // Set before RefreshList, so that refilled cells take or lose frame and label by the new skin.
    _equipID = _selectID = id;
    if (const auto* record = Assets::Config::ConfigManger::Instance().GunSkinData.GetData(id))
        _shopUI->ShowSkin(_skinType, record->SourceName);
    RefreshList();
}
