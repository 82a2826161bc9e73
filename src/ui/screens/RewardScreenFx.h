#pragma once
// What the three reward screens share: their rewarded-video buttons go through the ad
// placement, and each entrance makes a small show of the prize (the panel pops in, the win sound
// plays).

#include <string>

#include "engine/tween/Tween.h"
#include "sdk/AdEnums.h"
#include "sdk/ads/AdsLogic.h"

#include "engine/render/RenderTypes.h"

class UIButton;

namespace Engine {
class Transform;
namespace UI {
class RawImage;
}
}  // namespace Engine

namespace RewardScreenFx {

// Registers (state true) or removes (false) the video button of `scene`; without an ad placement
// the button is only hidden. True when the button is registered and shown (a video is ready).
bool SetRewardButton(UIButton* button, ERewardVideoScene scene, bool state,
                     const std::string& param, AdsLogic::RewardAction reward);
// Scales `panel` from 0.6 to full size with a small overshoot over 0.35 s of game time; the
// returned tween is tied to the panel.
Engine::Tween PopIn(Engine::Transform* panel);
// Puts a preview's render texture on `image` (the renderer stores its rows top first, so it is
// shown as is), or hides the image when there is none, so the glow behind it stays in view.
void ShowPreview(Engine::UI::RawImage* image, Engine::TextureHandle texture);
// The sound of winning.
void PlayWinSound();

}  // namespace RewardScreenFx
