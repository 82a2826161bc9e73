#include "ui/screens/RewardPreview.h"

namespace RewardPreview {

Engine::TextureHandle ShowBox() {
    return Engine::kNoHandle;
}

Engine::TextureHandle ShowSkin(ESkinType, std::string_view) {
    return Engine::kNoHandle;
}

void ClearBox() {}

void ClearSkin() {}

}  // namespace RewardPreview
