/*
 * Helpers without state of their own for the reward windows: the video button, the pop-in, the
 * preview image and the sound. Missing widgets or managers are tolerated, so a screen can pass
 * what it found without checking.
 */
#include "ui/screens/RewardScreenFx.h"

#include "audio/SoundConst.h"
#include "audio/SoundManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RawImage.h"
#include "sdk/ads/AdsController.h"
#include "ui/widgets/UIButton.h"

namespace RewardScreenFx {

namespace {
constexpr float kPopFrom = 0.6f;
constexpr float kPopSeconds = 0.35f;
}  // namespace

bool SetRewardButton(UIButton* button, ERewardVideoScene scene, bool state,
                     const std::string& param, AdsLogic::RewardAction reward) {
    AdsController* ads = AdsController::Instance();
    // The ad placement decides the result; without it or without a button the answer is false,
    // which callers take as no video.
    if (ads && button) return ads->SetRewardAdBtn(button, scene, state, param, std::move(reward));
    if (button && !state) button->SetButtonVisible(false);
    return false;
}

Engine::Tween PopIn(Engine::Transform* panel) {
    if (!panel) return {};
    // The start size is set at once, so the panel is not seen at full size before the tween's
    // first step.
    panel->SetLocalScale({kPopFrom, kPopFrom, 1});
    Engine::Ref<Engine::GameObject> target = panel->gameObject();
    // The setter holds a reference and tests it at each step, so a panel destroyed during the 0.35
    // s is left alone.
    return Engine::Tweens::Float(kPopFrom, 1.0f, kPopSeconds,
                                 [target](float s) {
                                     if (target) target->transform()->SetLocalScale({s, s, 1});
                                 })
        .SetEase(Engine::Ease::OutBack)
        .SetTarget(panel->gameObject());
}

void ShowPreview(Engine::UI::RawImage* image, Engine::TextureHandle texture) {
    if (!image) return;
    image->SetTexture(texture);
    if (image->gameObject()) image->gameObject()->SetActive(texture != Engine::kNoHandle);
}

void PlayWinSound() {
    // "getAward", the coin sparkle the result screen also plays when a bar fills.
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayOneShot(Const::Sound::SettleProgressComplete, 1);
}

}  // namespace RewardScreenFx
