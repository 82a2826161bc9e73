#pragma once
// Shows a button only some seconds after Show(): the result screen's next and back buttons and
// the reward windows' close buttons appear late so the player looks at the offer first.
//
// The delay runs on the scheduler's game-time timers. Close() hides the button and cancels a
// pending appearance; so does destroying this object. A button that appears eases in: it grows
// from kPopFrom of its size with a small overshoot over kPopSeconds.

#include <cstdint>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "framework/event/Callback.h"

class UIBtnDelay {
public:
    static constexpr float kPopFrom = 0.55f;
    static constexpr float kPopSeconds = 0.32f;

    UIBtnDelay(Engine::UI::Button* button, int showTimer);
    // The delay is the SDK's online integer `showTimerKey`, or `defaultTimer` when the key is
    // empty or the SDK answers 0.
    UIBtnDelay(Engine::UI::Button* button, const std::string& showTimerKey, int defaultTimer);
    ~UIBtnDelay();
    UIBtnDelay(const UIBtnDelay&) = delete;
    UIBtnDelay& operator=(const UIBtnDelay&) = delete;

    // Hides the button now and shows it again after the delay.
    void Show();
    // Shows the button at once (easing in) and cancels the pending appearance: a window whose
    // only other way out is missing must not keep the player waiting.
    void ShowNow();
    // Hides the button and cancels the pending appearance.
    void Close();

    int ShowTimer() const { return _showTimer; }

private:
    void OnShowTime();
    Extend::Event::Callback<> ShowCallback() {
        return EXTEND_CALLBACK(this, &UIBtnDelay::OnShowTime);
    }

    Engine::Ref<Engine::GameObject> _closeBtn;
    int32_t _showTimer = 0;
};
