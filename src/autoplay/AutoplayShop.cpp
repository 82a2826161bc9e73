// The scripted player's visits of the skin shop (see Autoplay.h): from the menu it opens the
// shop when a skin is to be had, drags the grid until the card is in view, buys the cheapest
// coin skin the balance pays for or, once per run, unlocks a video skin and waits for the
// video, then closes the shop. Taps and drags only, like a finger.

#include <algorithm>
#include <string>

#include "Config/ConfigManger.h"
#include "autoplay/Autoplay.h"
#include "economy/PlayerData.h"
#include "economy/SkinManager.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "ui/dynamic/UIDynamic.h"
#include "ui/dynamic/UIDynamicItem.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/ShopItem.h"

namespace App {
namespace {

constexpr const char* kTag = "Autoplay";
constexpr const char* kShopGrid = "/UIRoot/TopCanvas/ShopUI/GunSkinObj";
constexpr uint64_t kLookFrames = 40;        // a look at the shop after it opened or changed
constexpr uint64_t kShopScrollFrames = 24;  // one drag over the grid
constexpr uint64_t kShopSettleFrames = 40;  // the grid's glide after the drag
// The stand-in's video counts down in wall time; give it plenty of frames.
constexpr uint64_t kVideoTimeoutFrames = 6000;

}  // namespace

bool Autoplay::VisitShop(uint64_t frame) {
    // Not in the middle of a level-list visit (its screen covers the menu's buttons).
    if (_shopStep != ShopStep::None || (_visit != Visit::None && _visit != Visit::Done))
        return false;
    bool video = false;
    const uint32_t target = ShopTarget(video);
    if (!target) return false;
    auto at = WidgetCenter("MenuUI", "LeftUp/Skin");
    if (!at) return false;
    _shopTarget = target;
    _shopVideo = video;
    _shopStep = ShopStep::Act;
    _shopSince = frame;
    Tap(frame, *at);
    _busyUntil += kLookFrames;  // the shop opens and its preview turns
    return true;
}

uint32_t Autoplay::ShopTarget(bool& video) const {
    const SkinManager& skins = SkinManager::Instance();
    const int32_t coins = PlayerData::Instance().CoinNum();
    const Assets::Config::GunSkinData* cheapest = nullptr;
    for (const auto* record : Assets::Config::ConfigManger::Instance().GunSkinData.GetDataList()) {
        if (skins.IsSkinUnlock(ESkinType::Gun, record->ID)) continue;
        if (record->GetWay != EGetSkinWay::Coin) {
            if (!_videoUsed) {
                video = true;
                return record->ID;
            }
        } else if (record->GetWayParam <= coins &&
                   (!cheapest || record->GetWayParam < cheapest->GetWayParam)) {
            cheapest = record;
        }
    }
    video = false;
    return cheapest ? cheapest->ID : 0;
}

bool Autoplay::ShopTick(uint64_t frame) {
    UIManager& ui = UIManager::Instance();
    if (!ui.IsTheUIShowing("ShopUI")) return false;
    auto close = [&] {
        if (auto at = WidgetCenter("ShopUI", "Back")) Tap(frame, *at);
        _shopStep = ShopStep::None;
        _busyUntil += kLookFrames / 2;
    };
    const SkinManager& skins = SkinManager::Instance();
    if (_shopStep == ShopStep::WaitOwned) {
        if (skins.IsSkinUnlock(ESkinType::Gun, _shopTarget)) {
            ++_skinsByVideo;
            Engine::Log::Info("Skin " + std::to_string(_shopTarget) + " unlocked by a video", kTag);
            close();
        } else if (frame - _shopSince > kVideoTimeoutFrames) {
            close();
        }
        return true;
    }
    if (_shopStep != ShopStep::Act) {
        close();
        return true;
    }
    // The target's button, and the grid's visible area.
    Engine::Scene* scene = Engine::Scene::Active();
    Engine::GameObject* grid = scene ? scene->Find(kShopGrid) : nullptr;
    Engine::GameObject* content =
        grid ? grid->transform()->Find("Viewport/Content")->gameObject() : nullptr;
    auto* list = content ? content->GetComponent<UIDynamic>() : nullptr;
    ShopItem* cell = nullptr;
    if (list)
        for (UIDynamicItem* item : list->useList())
            if (auto* c = item->gameObject()->GetComponent<ShopItem>();
                c && c->Data && c->Data->ID == _shopTarget)
                cell = c;
    Engine::Component* button =
        cell ? static_cast<Engine::Component*>(_shopVideo ? cell->Btn_ADBuy.Get()
                                                          : cell->Btn_CoinBuy.Get())
             : nullptr;
    if (!list || !button || !button->gameObject()->ActiveInHierarchy()) {
        // Not in the live window: one drag towards its line (up for later lines, down for
        // earlier ones).
        if (!grid || !list || frame - _shopSince > kVideoTimeoutFrames) {
            close();
            return true;
        }
        const auto& records = Assets::Config::ConfigManger::Instance().GunSkinData.GetDataList();
        int index = 0;
        while (index < static_cast<int>(records.size()) && records[index]->ID != _shopTarget)
            ++index;
        const bool later = index / std::max(list->maxPerLine, 1) > list->CurScrollPerLineIndex();
        const Engine::UI::Rect view =
            grid->GetComponent<Engine::UI::RectTransform>()->WorldBounds();
        const Engine::Vec2 c = view.Center();
        const float reach = (later ? 0.3f : -0.3f) * view.height;
        Engine::Input::Instance().QueueDrag(frame + 1, {c.x, c.y - reach}, {c.x, c.y + reach},
                                            kShopScrollFrames);
        _busyUntil = frame + kShopScrollFrames + kShopSettleFrames;
        return true;
    }
    const Engine::UI::Rect view = grid->GetComponent<Engine::UI::RectTransform>()->WorldBounds();
    const Engine::Vec2 at =
        button->gameObject()->GetComponent<Engine::UI::RectTransform>()->WorldBounds().Center();
    if (!view.Contains(at)) {
        // Live but under the edge of the view: drag it to the view's middle.
        const Engine::Vec2 c = view.Center();
        const float dy = std::clamp(c.y - at.y, -view.height * 0.45f, view.height * 0.45f);
        Engine::Input::Instance().QueueDrag(frame + 1, {c.x, c.y - dy * 0.5f},
                                            {c.x, c.y + dy * 0.5f}, kShopScrollFrames);
        _busyUntil = frame + kShopScrollFrames + kShopSettleFrames;
        return true;
    }
    Tap(frame, at);
    if (_shopVideo) {
        _videoUsed = true;
        _shopStep = ShopStep::WaitOwned;
        _shopSince = frame;
    } else {
        ++_skinsBought;
        Engine::Log::Info("Skin " + std::to_string(_shopTarget) + " bought for " +
                              std::to_string(cell->Data->GetWayParam) + " coins",
                          kTag);
        _shopStep = ShopStep::Close;
        _busyUntil += kLookFrames;  // a look at the new skin turning in the preview
    }
    return true;
}

}  // namespace App
