#pragma once
// Opens and closes screens by their class name ("MenuUI") on one of three canvases, keeps every
// screen once made, and calls its hooks in a fixed order.
//
//     UIManager::Instance().ShowGameUI("MenuUI");
//     UIManager::Instance().ShowGameUI("GetRewardUI", {ERewardType::Coin, 200});
//     UIManager::Instance().CloseGameUI("MenuUI");
//
// Per screen name: absent -> (first show) loaded, opened and visible -> (close) loaded and
// hidden -> (show) visible again, with OnShow but without OnInitialize -> ... A screen's UI
// object is cloned once from the template "Prefabs/UI/" + name under the canvas its logic object
// asks for, named after the screen, and only deactivated when hidden. Showing a visible screen
// again only brings it to the front of its canvas. Destroying works on visible screens only: a
// hidden screen stays loaded.
//
// Failures are logged (tag "Qet") and the call returns. Main thread only. Hooks may show and
// close other screens.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Object.h"
#include "framework/singleton/Singleton.h"
#include "ui/framework/IGameFlow.h"
#include "ui/framework/UIBase.h"
#include "ui/framework/UIManager_GetUIClass.h"

namespace Engine {
class Camera;
class GameObject;
class Transform;
}  // namespace Engine

class UIManager : public Singleton<UIManager> {
public:
    // Finds "/UIRoot" in the active scene and under it "BottomCanvas", "MiddleCanvas",
    // "TopCanvas" and "UICamera", and starts a fresh screen registry snapshot. Called once at
    // start-up, after the config tables and sound. Screens left from an earlier call (only tests
    // call it again, with a new scene) are destroyed first.
    void Initialize() override;

    void ShowGameUI(std::string_view UIName, const UIArgs& args = {});
    // Closes a visible screen; `callback` runs once it is hidden. A screen that is not visible is
    // left alone and `callback` does not run.
    void CloseGameUI(std::string_view UIName, const UICallback& callback = nullptr);
    // Closes a visible screen, then destroys its logic object (after OnDestory) and its UI object.
    void DestoryGameUI(std::string_view UIName);
    void CloseAllGameUIInCanvas(EUICanvas canvas);
    void CloseAllGameUI();
    void DestroyAllGameUIInCanvas(EUICanvas canvas);
    void DestroyAllGameUI();

    bool IsTheUIShowing(std::string_view UIName) const;
    bool IsTheUICurrent(std::string_view UIName) const { return _currentView_Name == UIName; }
    bool IsUIOpened(std::string_view UIName) const;
    bool IsUILoad(std::string_view UIName) const;

    // The screen most recently shown or brought to the front; closing does not change it.
    const std::string& CurrentView_Name() const { return _currentView_Name; }
    int ShowingViewCount() const { return static_cast<int>(_showingView.size()); }
    Engine::Transform* BottomCanvas() const;
    Engine::Transform* MiddleCanvas() const;
    Engine::Transform* TopCanvas() const;
    Engine::Camera* UICamera() const;

    // The game flow the screens call (start, next, back to menu). Installed by the game flow
    // itself; null until then, and Initialize leaves it alone. Not owned.
    void SetGameFlow(IGameFlow* flow) { _gameFlow = flow; }
    IGameFlow* GameFlow() const { return _gameFlow; }

    // Resource folder of the screen templates.
    const std::string respath = "Prefabs/UI/";

private:
    friend class Singleton<UIManager>;
    UIManager() = default;

    // Kept in the order screens were first made, which is the order of the destroy-all walks.
    using ViewList = std::vector<std::pair<std::string, Engine::Ref<Engine::GameObject>>>;
    using LogicList = std::vector<std::pair<std::string, std::shared_ptr<UIBase>>>;

    Engine::GameObject* FindView(std::string_view name) const;
    std::shared_ptr<UIBase> FindLogic(std::string_view name) const;
    std::shared_ptr<UIBase> GetGameUI(std::string_view name);
    void RemoveShowing(std::string_view name);
    Engine::GameObject* LoadViewPerfab(std::string_view UIName, UIBase& ui);
    static void SetUIRectTrans(Engine::GameObject& view);
    void DoShowGameUI(Engine::GameObject* view, const std::shared_ptr<UIBase>& ui,
                      std::string_view name, bool isNew, const UIArgs& args);
    Engine::Transform* CanvasTransform(EUICanvas canvas) const;
    // Names of the loaded screens whose UI object sits directly on `canvas`.
    std::vector<std::string> LoadedOn(Engine::Transform* canvas) const;

    std::string _currentView_Name;
    ViewList _mViewDic;
    LogicList _openedView;
    std::vector<std::string> _showingView;
    Engine::Ref<Engine::GameObject> _bottomUITransform;
    Engine::Ref<Engine::GameObject> _midUITransform;
    Engine::Ref<Engine::GameObject> _topUITransform;
    Engine::Ref<Engine::Camera> _uiCamera;
    std::unique_ptr<UIFramework::Internal::UIManager_GetUIClass> _getUIClass;
    IGameFlow* _gameFlow = nullptr;
};
