#include "ui/screens/ShopItem.h"

#include <string>

#include "Config/ConfigManger.h"
#include "economy/SkinManager.h"
#include "engine/scene/GameObject.h"
#include "sdk/AdEnums.h"
#include "sdk/ads/AdsController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/ShopUI_GunSkinObj.h"

namespace {

void SetActive(Engine::Component* widget, bool active) {
    if (widget && widget->gameObject()) widget->gameObject()->SetActive(active);
}

}  // namespace

ShopItem::ShopItem(const ShopItem& other) : Engine::ComponentBase<ShopItem>(other) {}

void ShopItem::SetUp() {
    if (_setUp) return;
    _setUp = true;
    using namespace ScreenLayout;
    constexpr std::string_view cell = "ShopItem";
    Engine::Transform* root = transform();
    Img_UnLock = Find<Engine::UI::Image>(root, "UnLock", cell);
    Txt_UnLockTip = Find<Engine::UI::Text>(root, "UnLockTip", cell);
    Btn_IconClick = Find<UIButton>(root, "IconClick", cell);
    Img_IconBg = Find<Engine::UI::Image>(root, "IconBg", cell);
    Img_Selected = Find<Engine::UI::Image>(root, "Selected", cell);
    Img_Icon = Find<Engine::UI::Image>(root, "Icon", cell);
    Btn_CoinBuy = Find<UIButton>(root, "CoinBuy", cell);
    Txt_CoinBuy_CoinNum = Find<Engine::UI::Text>(root, "CoinBuy/CoinNum", cell);
    Btn_ADBuy = Find<UIButton>(root, "ADBuy", cell);
    if (Btn_IconClick) Btn_IconClick->onClick.AddListener(this, &ShopItem::BtnEvnt_IconClick);
    if (Btn_CoinBuy) Btn_CoinBuy->onClick.AddListener(this, &ShopItem::BtnEvnt_CoinBuy);
    if (Btn_ADBuy) Btn_ADBuy->onClick.AddListener(this, &ShopItem::BtnEvnt_ADBuy);
    _skinManager = &SkinManager::Instance();
}

void ShopItem::InitItem(ShopUI_GunSkinObj* skinObj, const Assets::Config::GunSkinData* data) {
    SetUp();
    _gunSkinObj = skinObj;
    Data = data;
    if (Img_Icon && Data) Img_Icon->SetSprite(SkinManager::GetSkinIcon(Data->Icon));
    RefreshItemState();
}

void ShopItem::RefreshItemState() {
    if (!Data || !_gunSkinObj) return;
    _isUnlock = _skinManager->IsSkinUnlock(ESkinType::Gun, Data->ID);
    // Asked whatever the state: the page also learns here that this cell object no longer shows
    // the skin it held for it (the list reused it).
    const bool equipped = _gunSkinObj->IsEquip(this);
    const bool coin = !_isUnlock && Data->GetWay == EGetSkinWay::Coin;
    SetActive(Img_UnLock.Get(), _isUnlock);
    SetActive(Txt_UnLockTip.Get(), _isUnlock);
    SetActive(Img_IconBg.Get(), !_isUnlock);
    SetActive(Btn_CoinBuy.Get(), coin);
    SetActive(Btn_ADBuy.Get(), !_isUnlock && !coin);
    if (_isUnlock)
        SetEquip(equipped);
    else if (coin && Txt_CoinBuy_CoinNum)
        Txt_CoinBuy_CoinNum->SetText(std::to_string(Data->GetWayParam));
    SetSelect(_gunSkinObj->IsSelect(this));
}

void ShopItem::SetEquip(bool equip) {
    if (Txt_UnLockTip)
        Txt_UnLockTip->SetText(Assets::Config::ConfigManger::Instance().GetTextContent(
            equip ? kEquippedText : kOwnedText));
}

void ShopItem::SetSelect(bool select) {
    SetActive(Img_Selected.Get(), select);
}

void ShopItem::BtnEvnt_IconClick() {
    if (_gunSkinObj && Data) _gunSkinObj->SelectItem(this);
}

void ShopItem::BtnEvnt_CoinBuy() {
    if (_gunSkinObj && Data) _gunSkinObj->CoinBuyItem(this);
}

void ShopItem::BtnEvnt_ADBuy() {
    AdsController* ads = AdsController::Instance();
    if (!_gunSkinObj || !Data || !ads) return;
    // The callback runs one frame after a completed video; by then the list may have given
    // this cell object to another skin, so the page gets the skin's id as well. A cell that
    // is gone (the screen was destroyed) has no page left to pay.
    const uint32_t id = Data->ID;
    Engine::Ref<ShopItem> self = this;
    ads->ShowRewardVideo(ERewardVideoScene::SkinShop, std::to_string(id), [self, id] {
        if (ShopItem* cell = self.Get())
            if (ShopUI_GunSkinObj* page = cell->GunSkinObj()) page->UnlockAfterVideo(self, id);
    });
}
