#pragma once
// The logic side of a screen. Each screen is a UI object cloned from its template plus one
// object derived from UIBase, in two layers:
//
//   class MenuUIBase : public UIBase   // layout base: canvas, widget fields, finds the widgets
//   class MenuUI : public MenuUIBase   // hand-written screen: handlers, OnShow, OnClose
//
// The screen manager (UIManager) calls the hooks in a fixed order: InitializeUI once, when the
// screen is first shown; ShowUI at every show; CloseUI at every close; DestoryUI when the screen
// is destroyed. Only the hand-written screen class is registered with the manager (see
// UIManager_GetUIClass.h).

#include <any>
#include <vector>

#include "framework/event/Callback.h"
#include "ui/framework/EUICanvas.h"

namespace Engine {
class Transform;
}

// What ShowGameUI hands to OnShow: most callers pass none, the reward windows pass their data
// (read back with std::any_cast).
using UIArgs = std::vector<std::any>;
// A parameterless function; may be empty.
using UICallback = Extend::Event::Callback<>;

class UIBase {
public:
    UIBase() = default;
    virtual ~UIBase() = default;
    UIBase(const UIBase&) = delete;
    UIBase& operator=(const UIBase&) = delete;

    virtual EUICanvas GetUICanvas() { return EUICanvas::Middle; }
    virtual void DoShowAnimation() {}
    // Runs `callback` once the exit animation has finished; the screen counts as visible until
    // then. The base has no animation and runs it at once.
    virtual void DoCloseAnimation(const UICallback& callback) {
        if (callback) callback();
    }
    virtual void OnInitialize(Engine::Transform* /*uiRoot*/) {}
    virtual void OnShow(const UIArgs& /*paras*/) {}
    virtual void OnClose() {}
    virtual void OnDestory() {}

    void InitializeUI(Engine::Transform* uiRoot) { OnInitialize(uiRoot); }
    void ShowUI(const UIArgs& paras) {
        OnShow(paras);
        DoShowAnimation();
    }
    void CloseUI(const UICallback& callback) {
        OnClose();
        DoCloseAnimation(callback);
    }
    void DestoryUI() { OnDestory(); }
};
