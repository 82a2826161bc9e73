#pragma once
// The desktop SDK's ads as a state machine, kept apart from drawing so it runs and is tested
// without a window. Coordinates are normalized screen coordinates: x from 0 (left) to 1 (right),
// y from 0 (top) to 1 (bottom).
//
// - Banner: a strip along the bottom (or top) edge with a close mark at its right end. The close
//   mark hides it and reports "ADClose" with "BANNER,<edge>". Presses elsewhere on the strip are
//   taken (an ad click) and nothing else happens; the rest of the screen stays with the game.
// - Interstitial: a full-screen card with a close mark and a big close button; it takes all input
//   until closed, then reports "ADClose" with "<kind>,<event type>".
// - Rewarded video: a full-screen overlay with a countdown and a close mark; it takes all input.
//   When the countdown runs out it closes and reports "ShowAwardVideoCallBack" with the event
//   type it was opened with; closed earlier it reports "ShowAwardVideoFailedCallBack".
//
// - Exit question: the SDK's "exit" asks "Quit the game?" on a small card with Yes and No, as
//   phone SDKs do, and the game ends only on Yes. It takes all input while shown; No (or the
//   close mark) just closes it. A second "exit" while it shows changes nothing.
//
// Full-screen overlays stack above the banner; the newest one takes input first. Reports go
// through the sender given at construction (the SDK turns them into scene messages).

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine::Java::Desktop {

struct NormRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
    bool Contains(float px, float py) const {
        return !Empty() && px >= x && px <= x + w && py >= y && py <= y + h;
    }
};

enum class OverlayKind { Interstitial, RewardedVideo, ExitConfirm };

struct FullScreenOverlay {
    OverlayKind kind = OverlayKind::Interstitial;
    std::string adKind;     // "INTERSTITIAL" or "INTERSTITIAL_VIDEO" for interstitials
    std::string eventType;  // what the game opened it with
    float remaining = 0;    // rewarded video: seconds left of the countdown
    NormRect close;
    NormRect button;   // interstitial: the big close button; exit question: Yes; else empty
    NormRect second;   // exit question: No; empty otherwise
    std::string note;  // exit question: the line under the question
};

struct BannerOverlay {
    bool shown = false;
    bool bottom = true;
    NormRect area;
    NormRect close;
};

class AdOverlays {
public:
    using Sender = std::function<void(const std::string& method, const std::string& arg)>;

    AdOverlays(Sender sender, float videoSeconds);

    void ShowBanner(bool bottom);
    void HideBanner();
    void ShowInterstitial(std::string adKind, std::string eventType);
    // False (and nothing opens) when a rewarded video is already playing.
    bool ShowRewardedVideo(std::string eventType);

    // Asks before quitting; `onYes` runs when the player confirms. `note` is the line under the
    // question (what quitting costs); empty: kDefaultExitNote.
    static constexpr const char* kDefaultExitNote = "Your progress is saved.";
    void ShowExitConfirm(std::function<void()> onYes, std::string note = {});

    // Advances countdowns by real (unscaled) seconds: ads run on wall time, not game time.
    void Update(float realDelta);
    // A press at a normalized point. True when an overlay took it; the game must then ignore it.
    bool Press(float x, float y);
    // True while a full-screen overlay is shown: the game receives no input at all.
    bool BlocksInput() const { return !_stack.empty(); }

    const BannerOverlay& Banner() const { return _banner; }
    // Bottom to top: draw in this order.
    const std::vector<FullScreenOverlay>& FullScreen() const { return _stack; }
    float VideoSeconds() const { return _videoSeconds; }

    // The hit areas, shared with the drawing code.
    static NormRect BannerArea(bool bottom);
    static NormRect BannerCloseMark(bool bottom);
    static NormRect FullScreenCloseMark();
    static NormRect InterstitialCard();
    static NormRect InterstitialCloseButton();
    static NormRect ExitCard();
    static NormRect ExitYesButton();
    static NormRect ExitNoButton();

private:
    void CloseTop(bool finished);

    Sender _sender;
    float _videoSeconds;
    BannerOverlay _banner;
    std::vector<FullScreenOverlay> _stack;
    std::function<void()> _onExitYes;
};

}  // namespace Engine::Java::Desktop
