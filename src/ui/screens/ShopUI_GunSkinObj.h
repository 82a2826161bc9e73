#pragma once
// The gun page of the skin shop: every gun skin of the table in a recycling grid, the selected
// skin (framed and previewed) and the equipped one (labelled with text 1001).
//
// Selecting an owned skin equips it at once; buying one with coins or unlocking it with one
// rewarded video also equips and selects it. Each opening re-reads the equipped skin, so
// changes made elsewhere (reward windows) show up.
//
// Cells are reused by the list for other records as it scrolls. The page keeps the cell objects
// that show the selected and the equipped skin, and forgets such a reference as soon as the
// list refills that object with another record, so the frame and the equipped label always go
// with the ids: whatever the scrolling, at most one live cell is framed (the selected skin's)
// and at most one reads text 1001 (the equipped skin's).

#include <cstdint>
#include <string>
#include <vector>

#include "Config/GunSkinData.h"
#include "economy/ESkinType.h"
#include "engine/scene/Object.h"
#include "ui/screens/ShopItem.h"
#include "ui/screens/ShopUI_SkinObjBase.h"

class ShopUI;
class UIDynamic;

class ShopUI_GunSkinObj : public ShopUI_SkinObjBase {
public:
    ShopUI_GunSkinObj(ShopUI* shopUI, Engine::GameObject* go);

    // The recycling list on the page's "Viewport/Content" (null, logged, when missing).
    Engine::Ref<UIDynamic> UIDynamic_Content;

    void OnInit() override;
    void OnShow() override;
    void OnClose() override;
    // Init on the list again with the same count: the cells in view refill in place.
    void RefreshList();

    // The list's fill callback: record `index` in cell object number `itemIndex`.
    void UpdateLevelItem2(Engine::GameObject* item, int index, int itemIndex);

    bool IsSelect(ShopItem* cell);
    bool IsEquip(ShopItem* cell);
    void SelectItem(ShopItem* cell);
    void EquipItem(ShopItem* cell);
    // Buys the skin when the coins reach its price; otherwise nothing happens.
    void CoinBuyItem(ShopItem* cell);
    // The same as UnlockItem (the cell's video button asks for the video first).
    void ADBuyItem(ShopItem* cell);
    // Owns, equips, selects and previews the cell's skin.
    void UnlockItem(ShopItem* cell);
    // A completed video for skin `id`, asked by `cell`: UnlockItem when the cell still shows
    // the skin; otherwise (the list gave the object to another skin meanwhile) the skin is
    // owned and equipped without it and the cells in view refill from the new ids.
    void UnlockAfterVideo(const Engine::Ref<ShopItem>& cell, uint32_t id);

    uint32_t SelectID() const { return _selectID; }
    uint32_t EquipID() const { return _equipID; }
    ShopItem* SelectedItem() const { return _selectItem.Get(); }
    ShopItem* EquippedItem() const { return _equipItem.Get(); }
    const std::vector<Engine::Ref<ShopItem>>& ShopItems() const { return _shopItems; }

private:
    // A cell reference that still shows `id`, else null.
    static ShopItem* StillShowing(const Engine::Ref<ShopItem>& ref, uint32_t id);

    ShopUI* _shopUI;
    std::vector<const Assets::Config::GunSkinData*> _skinDataList;
    std::vector<Engine::Ref<ShopItem>> _shopItems;
    uint32_t _selectID = 0;
    Engine::Ref<ShopItem> _selectItem;
    uint32_t _equipID = 0;
    Engine::Ref<ShopItem> _equipItem;
    ESkinType _skinType = ESkinType::Gun;
};
