#pragma once
// Hands out off-screen preview stages ("views", SkinLogic/SkinViewControl.h) by request kind and
// takes them back. A screen asks for a skin or the lucky box in the view of its kind and puts the
// returned texture on a raw image:
//
//     auto rt = SkinViewManager::Instance().ShowSkinView(ESkinType::Gun, record.SourceName,
//                                                        EShowSkinType::ShopUI);
//     preview->SetTexture(rt ? rt->ColorTexture() : Engine::kNoHandle);
//     ...
//     SkinViewManager::Instance().ClearSkinView(EShowSkinType::SurpriseSkinUI);  // on close
//
// The renderer stores a texture target's rows top first, like a loaded picture, so the raw
// image shows it as is (not SetBottomUp).
//
// A kind holds its view from its first show until ClearSkinView (the shop never clears: its
// view, with every model it loaded, waits for the next visit). Views are cloned from
// "Prefabs/SkinViewObj" at the scene root, the n-th (from 0) at (100 x n, -1000, 0), far below
// the game and 100 units apart, and are never destroyed. One free view exists from start-up;
// another is made only when every view is held.
//
// Initialize runs once at start-up, after SkinManager (the views load skin models through it).
// A missing view template is logged by the template store; the calls then return null. Main
// thread only.

#include <memory>
#include <string_view>
#include <vector>

#include "economy/EShowSkinType.h"
#include "economy/ESkinType.h"
#include "economy/SkinLogic/SkinViewControl.h"
#include "engine/scene/Object.h"
#include "framework/singleton/Singleton.h"

namespace Engine {
class RenderTexture;
}

class SkinViewManager : public Singleton<SkinViewManager> {
public:
    static constexpr std::string_view ViewTemplatePath = "Prefabs/SkinViewObj";
    static constexpr float ViewSpacing = 100;
    static constexpr float ViewDepth = -1000;

    // A fresh view list with one free view. Calling it again (tests, with a new scene) first
    // destroys the views of the earlier call.
    void Initialize() override;

    // Shows skin `sourceName` (a GunSkinData::SourceName) in the view of `requestID`.
    std::shared_ptr<Engine::RenderTexture> ShowSkinView(ESkinType type, std::string_view sourceName,
                                                        EShowSkinType requestID);
    // Shows the lucky box in the view of `requestID`.
    std::shared_ptr<Engine::RenderTexture> ShowBox(EShowSkinType requestID);
    // Destroys the models of every view held by `requestID`, disables their cameras and frees
    // them.
    void ClearSkinView(EShowSkinType requestID);

    // The view held by `requestID`, else the free view made last, else a new one; it is then
    // held by `requestID`. Null only when no view can be made.
    SkinLogic::SkinViewControl* GetSkinViewControl(EShowSkinType requestID);
    // Clones a new view held by `requestID` and appends it to the list.
    SkinLogic::SkinViewControl* RequestNewView(EShowSkinType requestID);

    // Every view made, in creation order.
    const std::vector<Engine::Ref<SkinLogic::SkinViewControl>>& SkinViewList() const {
        return skinViewList;
    }

private:
    friend class Singleton<SkinViewManager>;
    SkinViewManager() = default;

    std::vector<Engine::Ref<SkinLogic::SkinViewControl>> skinViewList;
};
