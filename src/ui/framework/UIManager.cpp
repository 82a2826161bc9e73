/*
 * Keeps three lists keyed by screen name: loaded UI objects, logic objects, and the names now
 * visible. Showing finds or creates the UI object and its logic, moves the object to the front of
 * its canvas and runs the hooks; closing runs the close hook and hides the object once the logic
 * reports that its exit is done. Destroying is a close whose completion callback drops both
 * entries. Hooks can call back into the manager, so names are copied and entries looked up again
 * after a hook. Initialize must come first, because it finds the canvases that new screens are
 * placed under.
 */
#include "ui/framework/UIManager.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {

constexpr std::string_view kTag = "Qet";

// Linear search on the pair's first member; gives the list's end when the name is absent. Adding
// or erasing an entry can invalidate the iterator, so don't hold it across a hook.
template <class List>
auto FindEntry(List& list, std::string_view name) {
    return std::find_if(list.begin(), list.end(),
                        [name](const auto& entry) { return entry.first == name; });
}

std::string NotExistText(std::string_view name) {
    return "The name of the UIClass [ " + std::string(name) + " ] is not exist";
}

}  // namespace

// ---- Set-up and queries -----------------------------------------------------------------------

void UIManager::Initialize() {
    // Screens of an earlier scene: give their logic a chance to let go of listeners.
    LogicList earlier = std::move(_openedView);
    // With the entries moved to a local list, a hook that looks up or opens a screen works on the
    // emptied member and can't disturb the loop below.
    _openedView.clear();
    for (auto& [name, ui] : earlier) ui->DestoryUI();
    for (auto& [name, view] : _mViewDic)
        if (Engine::GameObject* go = view.Get()) Engine::Scene::Destroy(go);
    _mViewDic.clear();
    _showingView.clear();
    _currentView_Name.clear();

    Engine::Scene* scene = Engine::Scene::Active();
    Engine::GameObject* root = scene ? scene->Find("/UIRoot") : nullptr;
    if (!root) Engine::Log::Error("UIManager: the scene has no \"/UIRoot\"", kTag);
    // Without a root each lookup gives null, and only the root error above is logged, not one more
    // per child.
    auto child = [root](std::string_view name) -> Engine::GameObject* {
        Engine::Transform* t = root ? root->transform()->Find(name) : nullptr;
        if (root && !t)
            Engine::Log::Error("UIManager: \"/UIRoot\" has no child \"" + std::string(name) + "\"",
                               kTag);
        return t ? t->gameObject() : nullptr;
    };
    _bottomUITransform = child("BottomCanvas");
    _midUITransform = child("MiddleCanvas");
    _topUITransform = child("TopCanvas");
    Engine::GameObject* camera = child("UICamera");
    _uiCamera = camera ? camera->GetComponent<Engine::Camera>() : nullptr;
    _getUIClass = std::make_unique<UIFramework::Internal::UIManager_GetUIClass>();
}

bool UIManager::IsTheUIShowing(std::string_view UIName) const {
    return std::find(_showingView.begin(), _showingView.end(), UIName) != _showingView.end();
}

// Closing leaves the logic list alone, so this stays true for a hidden screen; IsTheUIShowing
// tells whether it is visible.
bool UIManager::IsUIOpened(std::string_view UIName) const {
    return FindLogic(UIName) != nullptr;
}

bool UIManager::IsUILoad(std::string_view UIName) const {
    return FindView(UIName) != nullptr;
}

Engine::Transform* UIManager::BottomCanvas() const {
    return _bottomUITransform ? _bottomUITransform->transform() : nullptr;
}
Engine::Transform* UIManager::MiddleCanvas() const {
    return _midUITransform ? _midUITransform->transform() : nullptr;
}
Engine::Transform* UIManager::TopCanvas() const {
    return _topUITransform ? _topUITransform->transform() : nullptr;
}
Engine::Camera* UIManager::UICamera() const {
    return _uiCamera.Get();
}

// Null when Initialize found no such canvas. Any value other than Top or Middle selects the bottom
// canvas.
Engine::Transform* UIManager::CanvasTransform(EUICanvas canvas) const {
    switch (canvas) {
        case EUICanvas::Top:
            return TopCanvas();
        case EUICanvas::Middle:
            return MiddleCanvas();
        default:
            return BottomCanvas();
    }
}

// A UI object destroyed behind the manager's back counts as not loaded.
Engine::GameObject* UIManager::FindView(std::string_view name) const {
    auto it = FindEntry(_mViewDic, name);
    return it == _mViewDic.end() ? nullptr : it->second.Get();
}

std::shared_ptr<UIBase> UIManager::FindLogic(std::string_view name) const {
    auto it = FindEntry(_openedView, name);
    return it == _openedView.end() ? nullptr : it->second;
}

// Returns the recorded logic object, or makes and records one. When the registry gives null,
// nothing is recorded and the caller gets null, so check the result.
std::shared_ptr<UIBase> UIManager::GetGameUI(std::string_view name) {
    if (std::shared_ptr<UIBase> existing = FindLogic(name)) return existing;
    if (!_getUIClass) _getUIClass = std::make_unique<UIFramework::Internal::UIManager_GetUIClass>();
    std::shared_ptr<UIBase> made = _getUIClass->GetUIClass(name);
    if (made) _openedView.emplace_back(std::string(name), made);
    return made;
}

void UIManager::RemoveShowing(std::string_view name) {
    auto it = std::find(_showingView.begin(), _showingView.end(), name);
    if (it != _showingView.end()) _showingView.erase(it);
}

std::vector<std::string> UIManager::LoadedOn(Engine::Transform* canvas) const {
    std::vector<std::string> names;
    if (!canvas) return names;
    for (const auto& [name, view] : _mViewDic)
        if (view && view->transform()->Parent() == canvas) names.push_back(name);
    return names;
}

// ---- Showing ------------------------------------------------------------------------------------

void UIManager::ShowGameUI(std::string_view UIName, const UIArgs& args) {
    // Own copy: the hooks below may show, close or destroy screens, including this one.
    const std::string name(UIName);
    Engine::GameObject* view = FindView(name);
    std::shared_ptr<UIBase> ui = FindLogic(name);

    // Both halves exist, so this is a repeat show: OnInitialize is skipped.
    if (view && ui) {
        DoShowGameUI(view, ui, name, false, args);
        return;
    }
    if (view) {
        ui = GetGameUI(name);
        if (!ui) {
            Engine::Log::Error(NotExistText(name), kTag);
            return;
        }
        // A leftover visible mark would make DoShowGameUI return before the new logic object gets
        // its hooks.
        RemoveShowing(name);
        DoShowGameUI(view, ui, name, true, args);
        return;
    }
    if (ui) {
        // A logic object whose UI object never loaded (or was destroyed elsewhere): start over.
        Engine::Log::Warning("The conflict in viewDic&uiDic.Skip...", kTag);
        // Erased before OnDestory runs, so a hook that asks the manager finds no entry for this
        // name; `ui` keeps the object alive meanwhile.
        _openedView.erase(FindEntry(_openedView, name));
        ui->OnDestory();
        ui.reset();
    }
    RemoveShowing(name);
    ui = GetGameUI(name);
    if (!ui) {
        Engine::Log::Error(NotExistText(name), kTag);
        return;
    }
    // The logic object has to exist first because it chooses the canvas. If loading fails,
    // DoShowGameUI logs it and the logic entry stays behind; the next show of this name finds
    // logic without a view and drops it in the branch above.
    view = LoadViewPerfab(name, *ui);
    DoShowGameUI(view, ui, name, true, args);
}

Engine::GameObject* UIManager::LoadViewPerfab(std::string_view UIName, UIBase& ui) {
    const Engine::GameObject* original =
        Engine::TemplateStore::Instance().Load(respath + std::string(UIName));
    if (!original) return nullptr;  // the template store logged the path
    Engine::Transform* canvas = CanvasTransform(ui.GetUICanvas());
    Engine::Scene* scene = canvas ? canvas->gameObject()->GetScene() : nullptr;
    if (!scene) return nullptr;  // no canvas to put it on (logged by Initialize)

    Engine::GameObject* view = scene->Instantiate(*original, canvas);
    view->SetName(std::string(UIName));
    SetUIRectTrans(*view);
    auto it = FindEntry(_mViewDic, UIName);
    if (it == _mViewDic.end())
        _mViewDic.emplace_back(std::string(UIName), view);
    else if (!it->second)
        it->second = view;  // the old entry's object is gone
    return view;
}

void UIManager::SetUIRectTrans(Engine::GameObject& view) {
    // Each screen is its own nested canvas, so it takes pointer events as a whole.
    if (!view.GetComponent<Engine::UI::Canvas>()) {
        view.AddComponent<Engine::UI::Canvas>();
        view.AddComponent<Engine::UI::GraphicRaycaster>();
    }
    Engine::Transform* t = view.transform();
    t->SetLocalScale({1, 1, 1});
    t->SetLocalRotation(Engine::Quat::Identity());
    t->SetLocalPosition({0, 0, 0});
    Engine::UI::RectTransform* rect = Engine::UI::EnsureRectTransform(&view);
    // Full-stretch anchors with zero offsets make the screen fill its parent: under a 1920 × 1080
    // canvas the rect is 1920 × 1080, whatever size the template had.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
    // Stays inactive until DoShowGameUI activates it, just before the first hook.
    view.SetActive(false);
}

void UIManager::DoShowGameUI(Engine::GameObject* view, const std::shared_ptr<UIBase>& ui,
                             std::string_view name, bool isNew, const UIArgs& args) {
    if (!view || !ui) {
        Engine::Log::Error("The Game view/ui [ " + std::string(name) + " ] is not exist", kTag);
        return;
    }
    view->transform()->SetAsLastSibling();
    _currentView_Name = std::string(name);
    if (IsTheUIShowing(name)) return;  // already visible: only brought to the front

    view->SetActive(true);
    // Marked visible before the hooks run: a hook that shows this screen again then only raises it
    // instead of recursing, and a hook that closes it passes the visibility check in CloseGameUI.
    _showingView.emplace_back(name);
    if (isNew) ui->InitializeUI(view->transform());
    ui->ShowUI(args);
}

// ---- Closing and destroying ---------------------------------------------------------------------

void UIManager::CloseGameUI(std::string_view UIName, const UICallback& callback) {
    if (!IsTheUIShowing(UIName)) return;
    const std::string name(UIName);
    std::shared_ptr<UIBase> ui = GetGameUI(name);
    // `done` keeps the logic object alive until it has run, even when `callback` destroys the
    // screen; a screen that calls it twice hides once.
    auto ran = std::make_shared<bool>(false);
    // Everything is captured by value, since an exit animation may call this long after
    // CloseGameUI has returned.
    UICallback done = UICallback::FromFunctor(
        [this, name, callback, ran, keep = ui] {
            if (*ran) return;
            *ran = true;
            // Looked up at this moment, not at the time of the close call: the UI object may have
            // been destroyed during the exit animation.
            if (Engine::GameObject* view = FindView(name)) view->SetActive(false);
            // The mark goes before `callback` runs, so a callback that shows the same screen again
            // gets a real show and not just a raise.
            RemoveShowing(name);
            if (callback) callback();
        },
        "CloseGameUI");
    if (ui)
        ui->CloseUI(done);
    else
        done();
}

void UIManager::DestoryGameUI(std::string_view UIName) {
    const std::string name(UIName);
    Engine::Ref<Engine::GameObject> view = FindView(name);
    if (!view) {
        Engine::Log::Warning("The _mViewDic doesn't contain GameObject [ " + name + " ].", kTag);
        return;
    }
    // All teardown sits in the completion callback, so the exit animation still has its objects.
    // For a screen with the base DoCloseAnimation it runs before this call returns; for an
    // animated one, later.
    CloseGameUI(name, UICallback::FromFunctor(
                          [this, name, view] {
                              if (auto it = FindEntry(_openedView, name); it != _openedView.end()) {
                                  std::shared_ptr<UIBase> ui = it->second;
                                  ui->DestoryUI();
                                  // Looked up again: OnDestory may have changed the list.
                                  it = FindEntry(_openedView, name);
                                  if (it != _openedView.end() && it->second == ui)
                                      _openedView.erase(it);
                              }
                              if (auto it = FindEntry(_mViewDic, name); it != _mViewDic.end())
                                  _mViewDic.erase(it);
                              // The captured Ref still reaches the object although its entry is
                              // gone, and is null if something else destroyed it first.
                              if (Engine::GameObject* go = view.Get()) Engine::Scene::Destroy(go);
                          },
                          "DestoryGameUI"));
}

void UIManager::CloseAllGameUIInCanvas(EUICanvas canvas) {
    Engine::Transform* target = CanvasTransform(canvas);
    if (!target) return;
    // Works on a copy, because closing a screen that has no exit animation erases its name from
    // _showingView during the loop.
    const std::vector<std::string> names = _showingView;
    for (const std::string& name : names) {
        Engine::GameObject* view = FindView(name);
        if (view && view->transform()->Parent() == target) CloseGameUI(name);
    }
}

void UIManager::CloseAllGameUI() {
    const std::vector<std::string> names = _showingView;
    for (const std::string& name : names) CloseGameUI(name);
}

void UIManager::DestroyAllGameUIInCanvas(EUICanvas canvas) {
    // LoadedOn returns its own list of names, so entries may be erased while walking it; a missing
    // canvas gives an empty list.
    for (const std::string& name : LoadedOn(CanvasTransform(canvas))) DestoryGameUI(name);
}

void UIManager::DestroyAllGameUI() {
    // Names are gathered first, since DestoryGameUI can erase from _mViewDic before it returns.
    std::vector<std::string> names;
    for (const auto& entry : _mViewDic) names.push_back(entry.first);
    for (const std::string& name : names) DestoryGameUI(name);
}
