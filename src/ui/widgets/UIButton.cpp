/*
 * Adds sound and cool-down to the toolkit button as two listeners on its own click event, each
 * guarded by a flag so that it is attached at most once. The cool-down listener turns off the
 * raycast target of the cached graphic and starts a scheduler timer, whose callback turns it on
 * again. Reward handlers go through the same click event, but are stored with their listener
 * handles so that they can be found again by comparing callbacks.
 */
#include "ui/widgets/UIButton.h"

#include <algorithm>

#include "audio/SoundConst.h"
#include "audio/SoundManager.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "framework/scheduler/Scheduler.h"

// The two listener flags and the reward list keep their defaults here. A flag copied as true would
// make the copy's Awake skip attaching, and its clicks would have neither sound nor cool-down.
UIButton::UIButton(const UIButton& other)
    : ComponentBase(other),
      IRewardButton(other),
      _btnSound(other._btnSound),
      _cdTimer(other._cdTimer),
      _raycaster(other._raycaster) {}

UIButton::~UIButton() {
    // The scheduler holds a pointer to this button while a cool-down runs; a button torn down
    // without OnDestroy (a scene dropped as a whole) must not leave it behind.
    Scheduler::Instance().RemoveTimer(CDEndCallback());
}

void UIButton::Awake() {
    Button::Awake();
    AddSoundListener();
    if (_cdTimer > 0) AttachCD();
    _raycaster = TargetGraphic();
}

void UIButton::OnDestroy() {
    RemoveSoundListener();
    DetachCD();
    // DetachCD removes only the click listener, so a cool-down that is already running has to be
    // cancelled separately.
    Scheduler::Instance().RemoveTimer(CDEndCallback());
}

void UIButton::RemapReferences(const Engine::CloneMap& map) {
    Button::RemapReferences(map);
    map.Remap(_raycaster);
}

// Going from 0.5 to 1 only changes the stored length, which the next click uses; going from 0.5 to
// 0 detaches the listener. A running timer is left alone in both cases, so the graphic still gets
// its touch detection back.
void UIButton::SetCDTimer(float seconds) {
    if (seconds > 0 && _cdTimer <= 0)
        AttachCD();
    else if (seconds <= 0 && _cdTimer > 0)
        DetachCD();
    _cdTimer = seconds;
}

void UIButton::SetBtnNeedSound(bool needSound) {
    if (needSound)
        AddSoundListener();
    else
        RemoveSoundListener();
}

void UIButton::SetBtnSound(std::string_view sound, bool needSound) {
    if (!sound.empty()) _btnSound = sound;
    SetBtnNeedSound(needSound);
}

void UIButton::AddSoundListener() {
    if (_hasAddListener) return;
    onClick.AddListener(this, &UIButton::OnClickSound);
    _hasAddListener = true;
}

void UIButton::RemoveSoundListener() {
    if (!_hasAddListener) return;
    onClick.RemoveListener(this, &UIButton::OnClickSound);
    _hasAddListener = false;
}

void UIButton::AttachCD() {
    if (_hasCDListener) return;
    onClick.AddListener(this, &UIButton::OnClickCD);
    _hasCDListener = true;
}

void UIButton::DetachCD() {
    if (!_hasCDListener) return;
    onClick.RemoveListener(this, &UIButton::OnClickCD);
    _hasCDListener = false;
}

void UIButton::OnClickSound() {
    // The default is filled in at the first click and stored, so BtnSound() returns an empty
    // string before it and the default name afterwards.
    if (_btnSound.empty()) _btnSound = Const::Sound::BtnClick;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayOneShot(_btnSound, 1);
}

void UIButton::OnClickCD() {
    if (Engine::UI::Graphic* g = _raycaster.Get())
        g->SetRaycastTarget(false);
    else
        Engine::Log::Warning(kCDNoGraphicWarning);
    // Removing the old timer first keeps at most one pending end. Without a graphic to switch off,
    // further clicks still arrive here and each restarts the wait.
    Scheduler::Instance().RemoveTimer(CDEndCallback());
    Scheduler::Instance().AddTimer(_cdTimer, false, CDEndCallback());
}

void UIButton::OnCDEnd() {
    if (Engine::UI::Graphic* g = _raycaster.Get()) g->SetRaycastTarget(true);
}

void UIButton::OnPointerEnter(Engine::UI::PointerEventData& e) {
    Button::OnPointerEnter(e);
    onHover.Invoke(true);
}

void UIButton::OnPointerExit(Engine::UI::PointerEventData& e) {
    Button::OnPointerExit(e);
    onHover.Invoke(false);
}

void UIButton::OnPointerDown(Engine::UI::PointerEventData& e) {
    Button::OnPointerDown(e);
    onPress.Invoke(true);
}

void UIButton::OnPointerUp(Engine::UI::PointerEventData& e) {
    Button::OnPointerUp(e);
    onPress.Invoke(false);
}

void UIButton::SetButtonVisible(bool visible) {
    if (Engine::GameObject* go = gameObject()) go->SetActive(visible);
}

void UIButton::AddClickListener(const Extend::Event::Callback<>& handler) {
    if (!handler) return;
    // The lambda cannot be compared with a callback later, so the handle is kept beside the
    // handler for removal.
    Engine::UI::ListenerHandle h = onClick.AddListener([handler] { handler(); });
    _rewardListeners.push_back({handler, h});
}

void UIButton::RemoveClickListener(const Extend::Event::Callback<>& handler) {
    // Takes out the first match only: a handler added twice needs two removals. An unknown handler
    // changes nothing.
    auto it = std::find_if(_rewardListeners.begin(), _rewardListeners.end(),
                           [&](const RewardListener& l) { return l.handler == handler; });
    if (it == _rewardListeners.end()) return;
    onClick.RemoveListener(it->handle);
    _rewardListeners.erase(it);
}
