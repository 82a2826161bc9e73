#pragma once
// The button every screen uses: the toolkit's button plus a click sound, an optional click
// cool-down, hover and press notifications, and the reward-button seam of the ad placement.
//
// Order on a click: the sound handler and the cool-down handler are attached when the button
// wakes, before any screen binds its own handlers, so a click plays the sound, starts the
// cool-down, then runs the screen's handler. The cool-down switches the touch detection of the
// button's target graphic off for `CDTimer` seconds of game time: a second tap inside that window
// never reaches the button at all (it falls through to whatever lies below).

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Button.h"
#include "framework/event/Callback.h"
#include "sdk/ads/IRewardButton.h"

class UIButton : public Engine::ComponentBase<UIButton, Engine::UI::Button>,
                 public AdsLogic::IRewardButton {
public:
    static constexpr float kDefaultCDTimer = 0.5f;
    static constexpr const char* kCDNoGraphicWarning =
        "按钮的碰撞检测图片为空，可能导致按钮CD控制失败";

    UIButton() = default;
    // Copies the settings; handlers and the pending cool-down stay with the original.
    UIButton(const UIButton& other);
    ~UIButton() override;

    // Called with true when the pointer enters, false when it leaves.
    Extend::Event::Callback<bool> onHover;
    // Called with true on pointer down, false on pointer up.
    Extend::Event::Callback<bool> onPress;

    float CDTimer() const { return _cdTimer; }
    // A value > 0 attaches the cool-down (if it was off), <= 0 detaches it; stored either way.
    void SetCDTimer(float seconds);

    // Empty means the default click sound "btn1".
    const std::string& BtnSound() const { return _btnSound; }
    void SetBtnNeedSound(bool needSound);
    // Stores `sound` unless it is empty, then SetBtnNeedSound(needSound).
    void SetBtnSound(std::string_view sound, bool needSound);
    void AddSoundListener();
    void RemoveSoundListener();
    bool HasSoundListener() const { return _hasAddListener; }

    // The graphic whose touch detection the cool-down switches off (the target graphic).
    Engine::UI::Graphic* Raycaster() const { return _raycaster.Get(); }

    void OnPointerEnter(Engine::UI::PointerEventData& e) override;
    void OnPointerExit(Engine::UI::PointerEventData& e) override;
    void OnPointerDown(Engine::UI::PointerEventData& e) override;
    void OnPointerUp(Engine::UI::PointerEventData& e) override;

    // AdsLogic::IRewardButton: the ad placement shows, hides and binds reward buttons.
    void SetButtonVisible(bool visible) override;
    void AddClickListener(const Extend::Event::Callback<>& handler) override;
    void RemoveClickListener(const Extend::Event::Callback<>& handler) override;

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnClickSound();
    void OnClickCD();
    void OnCDEnd();
    void AttachCD();
    void DetachCD();
    Extend::Event::Callback<> CDEndCallback() { return EXTEND_CALLBACK(this, &UIButton::OnCDEnd); }

    struct RewardListener {
        Extend::Event::Callback<> handler;
        Engine::UI::ListenerHandle handle = 0;
    };

    std::string _btnSound;
    bool _hasAddListener = false;
    bool _hasCDListener = false;
    float _cdTimer = kDefaultCDTimer;
    Engine::Ref<Engine::UI::Graphic> _raycaster;
    std::vector<RewardListener> _rewardListeners;
};
