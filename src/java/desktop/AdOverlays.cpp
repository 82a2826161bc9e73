/*
 * Keeps the state of the banner and of a stack of full-screen overlays, and decides what a press
 * or passing time does to them. The Show methods fill in an overlay with its hit areas; Press and
 * Update act on the top of the stack and remove it through CloseTop, which also reports the result
 * to the sender. The banner gets a press only while the stack is empty. State changes come before
 * callbacks, so a callback finds the closed overlay already gone.
 */
#include "java/desktop/AdOverlays.h"

#include <algorithm>

namespace Engine::Java::Desktop {
namespace {
constexpr float kBannerHeight = 0.08f;
constexpr float kMarkSize = 0.07f;  // of the screen width; kept square-ish on portrait screens
}  // namespace

// A negative length becomes 0, which ends the video on its first update as the top overlay.
AdOverlays::AdOverlays(Sender sender, float videoSeconds)
    : _sender(std::move(sender)), _videoSeconds(std::max(videoSeconds, 0.0f)) {}

NormRect AdOverlays::BannerArea(bool bottom) {
    return {0.0f, bottom ? 1.0f - kBannerHeight : 0.0f, 1.0f, kBannerHeight};
}

// Centred vertically in the strip: at the bottom edge, 0.92 + (0.08 - 0.048) / 2 puts its top at
// 0.936.
NormRect AdOverlays::BannerCloseMark(bool bottom) {
    NormRect area = BannerArea(bottom);
    const float h = kBannerHeight * 0.6f;
    return {1.0f - kMarkSize - 0.01f, area.y + (kBannerHeight - h) * 0.5f, kMarkSize, h};
}

NormRect AdOverlays::FullScreenCloseMark() {
    return {1.0f - kMarkSize - 0.03f, 0.03f, kMarkSize, 0.045f};
}

NormRect AdOverlays::InterstitialCard() {
    return {0.08f, 0.2f, 0.84f, 0.6f};
}

// Margins of 18% on both sides of a 64% width centre the button; it spans y 0.66 to 0.75 on a card
// that ends at 0.8.
NormRect AdOverlays::InterstitialCloseButton() {
    const NormRect card = InterstitialCard();
    return {card.x + card.w * 0.18f, card.y + card.h - 0.14f, card.w * 0.64f, 0.09f};
}

NormRect AdOverlays::ExitCard() {
    return {0.12f, 0.36f, 0.76f, 0.26f};
}

// Yes covers 6% to 47% of the card's width and No 53% to 94%, so the areas do not touch.
NormRect AdOverlays::ExitYesButton() {
    const NormRect card = ExitCard();
    return {card.x + card.w * 0.06f, card.y + card.h - 0.1f, card.w * 0.41f, 0.075f};
}

NormRect AdOverlays::ExitNoButton() {
    const NormRect card = ExitCard();
    return {card.x + card.w * 0.53f, card.y + card.h - 0.1f, card.w * 0.41f, 0.075f};
}

void AdOverlays::ShowExitConfirm(std::function<void()> onYes, std::string note) {
    // Searches the whole stack, as the question may lie under a newer ad. The second call's
    // callback and note are dropped.
    for (const FullScreenOverlay& o : _stack)
        if (o.kind == OverlayKind::ExitConfirm) return;
    FullScreenOverlay o;
    o.kind = OverlayKind::ExitConfirm;
    o.close = FullScreenCloseMark();
    o.button = ExitYesButton();
    o.second = ExitNoButton();
    o.note = note.empty() ? std::string(kDefaultExitNote) : std::move(note);
    _onExitYes = std::move(onYes);
    _stack.push_back(std::move(o));
}

void AdOverlays::ShowBanner(bool bottom) {
    _banner.shown = true;
    _banner.bottom = bottom;
    _banner.area = BannerArea(bottom);
    _banner.close = BannerCloseMark(bottom);
}

void AdOverlays::HideBanner() {
    _banner.shown = false;
}

// Interstitials may pile up: each call adds one, and each reports its own close.
void AdOverlays::ShowInterstitial(std::string adKind, std::string eventType) {
    FullScreenOverlay o;
    o.kind = OverlayKind::Interstitial;
    o.adKind = std::move(adKind);
    o.eventType = std::move(eventType);
    o.close = FullScreenCloseMark();
    o.button = InterstitialCloseButton();
    _stack.push_back(std::move(o));
}

bool AdOverlays::ShowRewardedVideo(std::string eventType) {
    for (const FullScreenOverlay& o : _stack) {
        if (o.kind == OverlayKind::RewardedVideo) return false;
    }
    FullScreenOverlay o;
    o.kind = OverlayKind::RewardedVideo;
    o.adKind = "VIDEO";
    o.eventType = std::move(eventType);
    o.remaining = _videoSeconds;
    o.close = FullScreenCloseMark();
    _stack.push_back(std::move(o));
    return true;
}

void AdOverlays::Update(float realDelta) {
    // A countdown of 0 seconds finishes on the next update, whatever the delta.
    realDelta = std::max(realDelta, 0.0f);
    // Only the top overlay plays; one under an interstitial waits.
    if (_stack.empty() || _stack.back().kind != OverlayKind::RewardedVideo) return;
    FullScreenOverlay& video = _stack.back();
    video.remaining -= realDelta;
    // CloseTop removes the element that `video` refers to, so the reference must not be used after
    // this call.
    if (video.remaining <= 0.0f) CloseTop(true);
}

bool AdOverlays::Press(float x, float y) {
    if (!_stack.empty()) {
        const FullScreenOverlay& top = _stack.back();
        if (top.kind == OverlayKind::ExitConfirm && top.button.Contains(x, y)) {
            // Taken out first because CloseTop clears the member. It runs last, so it may open a
            // new question without that one being closed or its callback wiped.
            std::function<void()> yes = std::move(_onExitYes);
            CloseTop(false);
            if (yes) yes();
        } else if (top.close.Contains(x, y) || top.button.Contains(x, y) ||
                   top.second.Contains(x, y)) {
            CloseTop(false);
        }
        return true;
    }
    if (_banner.shown && _banner.area.Contains(x, y)) {
        if (_banner.close.Contains(x, y)) {
            _banner.shown = false;
            if (_sender) _sender("ADClose", _banner.bottom ? "BANNER,bottom" : "BANNER,top");
        }
        return true;
    }
    return false;
}

// The stack must not be empty. The overlay is moved out and popped before the report, so the
// sender may open another one. `finished` matters for rewarded videos alone.
void AdOverlays::CloseTop(bool finished) {
    FullScreenOverlay o = std::move(_stack.back());
    _stack.pop_back();
    if (o.kind == OverlayKind::ExitConfirm) {
        _onExitYes = nullptr;
        return;  // no ad: nothing to report
    }
    if (!_sender) return;
    if (o.kind == OverlayKind::RewardedVideo) {
        _sender(finished ? "ShowAwardVideoCallBack" : "ShowAwardVideoFailedCallBack", o.eventType);
    } else {
        _sender("ADClose", o.adKind + "," + o.eventType);
    }
}

}  // namespace Engine::Java::Desktop
