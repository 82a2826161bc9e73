#include "ui/widgets/UIBtnDelay.h"

#include "Config/CommonFunction.h"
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

void UIBtnDelay::Close() {
    if (Engine::GameObject* go = _closeBtn.Get()) go->SetActive(false);
    Scheduler::Instance().RemoveTimer(ShowCallback());
}

void UIBtnDelay::OnShowTime() {
    if (Engine::GameObject* go = _closeBtn.Get()) go->SetActive(true);
}
