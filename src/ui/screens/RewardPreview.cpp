/*
 * Turns the preview manager's render textures into plain handles for the reward windows. Each Show
 * function and its Clear pass the same stage kind, which is what pairs them.
 */
#include "ui/screens/RewardPreview.h"

#include "economy/SkinViewManager.h"
#include "engine/render/RenderTexture.h"

namespace RewardPreview {

namespace {

Engine::TextureHandle ColorOf(const std::shared_ptr<Engine::RenderTexture>& rt) {
    // Only a handle goes out, not a share of ownership, so callers must not use it after the
    // matching Clear.
    return rt ? rt->ColorTexture() : Engine::kNoHandle;
}

}  // namespace

Engine::TextureHandle ShowBox() {
    return ColorOf(SkinViewManager::Instance().ShowBox(EShowSkinType::LuckyBoxUI));
}

Engine::TextureHandle ShowSkin(ESkinType type, std::string_view sourceName) {
    return ColorOf(
        SkinViewManager::Instance().ShowSkinView(type, sourceName, EShowSkinType::SurpriseSkinUI));
}

void ClearBox() {
    SkinViewManager::Instance().ClearSkinView(EShowSkinType::LuckyBoxUI);
}

void ClearSkin() {
    SkinViewManager::Instance().ClearSkinView(EShowSkinType::SurpriseSkinUI);
}

}  // namespace RewardPreview
