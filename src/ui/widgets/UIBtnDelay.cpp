/*
 * Hides a button and brings it back through a one-shot scheduler timer. Show starts the timer,
 * whose callback runs OnShowTime; ShowNow removes the timer and takes the same path directly.
 * Close and the destructor only remove it, so no callback reaches a destroyed object.
 */
#include "ui/widgets/UIBtnDelay.h"

#include "Config/CommonFunction.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "framework/scheduler/Scheduler.h"

UIBtnDelay::UIBtnDelay(Engine::UI::Button* button, int showTimer)
    : _closeBtn(button ? button->gameObject() : nullptr), _showTimer(showTimer) {}

UIBtnDelay::UIBtnDelay(Engine::UI::Button* button, const std::string& showTimerKey,
                       int defaultTimer)
    : UIBtnDelay(button,
                 Assets::Config::CommonFunction::GetRozezaValue(showTimerKey, defaultTimer)) {}

UIBtnDelay::~UIBtnDelay() {
    Scheduler::Instance().RemoveTimer(ShowCallback());
}

void UIBtnDelay::Show() {
    if (Engine::GameObject* go = _closeBtn.Get()) go->SetActive(false);
    Scheduler::Instance().AddTimer(static_cast<float>(_showTimer), false, ShowCallback());
}

void UIBtnDelay::ShowNow() {
    // ShowCallback builds a new callback each time, so removal relies on callbacks for the same
    // object and method comparing equal.
    Scheduler::Instance().RemoveTimer(ShowCallback());
    OnShowTime();
}

void UIBtnDelay::Close() {
    if (Engine::GameObject* go = _closeBtn.Get()) go->SetActive(false);
    Scheduler::Instance().RemoveTimer(ShowCallback());
}

void UIBtnDelay::OnShowTime() {
    Engine::GameObject* go = _closeBtn.Get();
    // Also covers a null button given to the constructor: the timer still runs, but nothing
    // appears.
    if (!go) return;
    go->SetActive(true);
    Engine::Transform* t = go->transform();
    t->SetLocalScale({kPopFrom, kPopFrom, 1});
    // OutBack carries the scale slightly past 1 before it settles there. SetTarget ties the tween
    // to the object whose transform the lambda holds as a raw pointer.
    Engine::Tweens::Float(kPopFrom, 1.0f, kPopSeconds,
                          [t](float v) {
                              t->SetLocalScale({v, v, 1});
                          })
        .SetEase(Engine::Ease::OutBack)
        .SetTarget(go);
}
