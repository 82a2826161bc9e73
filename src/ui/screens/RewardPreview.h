#pragma once
// The 3D pictures of the reward windows: the closed lucky box and the offered skin, each the
// render texture of an off-screen preview stage (SkinViewManager) held for its window until the
// window closes. No texture when the stage cannot be made (logged by the template store).

#include <string_view>

#include "economy/ESkinType.h"
#include "engine/render/RenderTypes.h"

namespace RewardPreview {

// The lucky box, in the lucky box window's stage.
Engine::TextureHandle ShowBox();
// The skin model `sourceName`, in the surprise skin window's stage.
Engine::TextureHandle ShowSkin(ESkinType type, std::string_view sourceName);
// Releases the window's stage and its models.
void ClearBox();
void ClearSkin();

}  // namespace RewardPreview
