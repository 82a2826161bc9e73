#pragma once
// One cell of the shop's grid: a skin's icon, its owned / equipped label or its price or video
// button, and the selection frame. The list reuses cell objects for other records as it
// scrolls; each fill (InitItem) sets everything from the record and from the page's ids.
//
// States (RefreshItemState):
//   owned           owned marker and label shown (text 1001 when equipped, else 1002), the
//                   not-owned background and both buy buttons hidden
//   not owned, coin background and the coin button with the price shown, marker, label and
//                   video button hidden
//   not owned, else background and the video button shown, marker, label and coin button hidden
// and the frame shown exactly while the page says the cell is selected.

#include "Config/GunSkinData.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/widgets/UIButton.h"

class ShopUI_GunSkinObj;
class SkinManager;

class ShopItem : public Engine::ComponentBase<ShopItem> {
public:
    static constexpr int32_t kEquippedText = 1001;
    static constexpr int32_t kOwnedText = 1002;

    Engine::Ref<Engine::UI::Image> Img_UnLock;
    Engine::Ref<Engine::UI::Text> Txt_UnLockTip;
    Engine::Ref<UIButton> Btn_IconClick;
    Engine::Ref<Engine::UI::Image> Img_IconBg;
    Engine::Ref<Engine::UI::Image> Img_Selected;
    Engine::Ref<Engine::UI::Image> Img_Icon;
    Engine::Ref<UIButton> Btn_CoinBuy;
    Engine::Ref<Engine::UI::Text> Txt_CoinBuy_CoinNum;
    Engine::Ref<UIButton> Btn_ADBuy;

    // The record shown; null before the first fill.
    const Assets::Config::GunSkinData* Data = nullptr;
    // Owned, as of the last refresh.
    bool IsUnlock() const { return _isUnlock; }

    ShopItem() = default;
    // A copy (a cloned cell) finds and binds its own widgets when it wakes.
    ShopItem(const ShopItem& other);

    // Finds the widgets and binds the three buttons; runs once per cell object (on waking).
    void SetUp();
    // Shows `data` for `skinObj`: its icon, then RefreshItemState.
    void InitItem(ShopUI_GunSkinObj* skinObj, const Assets::Config::GunSkinData* data);
    void RefreshItemState();
    // The label: text 1001 when `equip`, else 1002.
    void SetEquip(bool equip);
    void SetSelect(bool select);

    void BtnEvnt_IconClick();
    void BtnEvnt_CoinBuy();
    void BtnEvnt_ADBuy();

    ShopUI_GunSkinObj* GunSkinObj() const { return _gunSkinObj; }

protected:
    void Awake() override { SetUp(); }

private:
    bool _setUp = false;
    bool _isUnlock = false;
    SkinManager* _skinManager = nullptr;
    ShopUI_GunSkinObj* _gunSkinObj = nullptr;
};
