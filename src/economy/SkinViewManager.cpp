/*
 * Lends preview views to request kinds, with the lending recorded only in each view's own
 * RequestType. The show calls go through GetSkinViewControl, which finds or makes a view and marks
 * it, and then pass the request on to that view. ClearSkinView sets the mark back to None, which
 * makes the view eligible for any kind again. List entries are references that can turn null, so
 * the loops test each one before use.
 */
#include "economy/SkinViewManager.h"

#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateStore.h"

void SkinViewManager::Initialize() {
    for (auto& view : skinViewList)
        if (SkinLogic::SkinViewControl* v = view.Get()) Engine::Scene::Destroy(v->gameObject());
    skinViewList.clear();
    RequestNewView(EShowSkinType::None);
}

SkinLogic::SkinViewControl* SkinViewManager::RequestNewView(EShowSkinType requestID) {
    Engine::GameObject* go = Engine::TemplateStore::Instance().Instantiate(ViewTemplatePath);
    if (!go) return nullptr;  // logged by the template store
    // The size is read before the new view is appended, so the first view stands at x = 0 and the
    // third at x = 200.
    const float n = static_cast<float>(skinViewList.size());
    go->transform()->SetPosition({ViewSpacing * n, ViewDepth, 0});
    auto* view = go->GetComponent<SkinLogic::SkinViewControl>();
    if (!view) view = go->AddComponent<SkinLogic::SkinViewControl>();
    // Awake may have done the set-up already; repeating it does nothing, so the view is ready here
    // either way.
    view->SetUp();
    view->RequestType = requestID;
    skinViewList.emplace_back(view);
    return view;
}

SkinLogic::SkinViewControl* SkinViewManager::GetSkinViewControl(EShowSkinType requestID) {
    SkinLogic::SkinViewControl* result = nullptr;
    SkinLogic::SkinViewControl* freeView = nullptr;
    // A free view is only remembered, because a held one further down takes precedence. With kinds
    // ShopUI, None, None, a request for ShopUI passes both free views and gets index 0, while
    // another kind gets index 2.
    for (size_t i = skinViewList.size(); i-- > 0;) {
        SkinLogic::SkinViewControl* view = skinViewList[i].Get();
        if (!view) continue;
        if (view->RequestType == requestID) {
            result = view;
            break;
        }
        if (!freeView && view->RequestType == EShowSkinType::None) freeView = view;
    }
    if (!result) result = freeView ? freeView : RequestNewView(requestID);
    if (result) result->RequestType = requestID;
    return result;
}

std::shared_ptr<Engine::RenderTexture> SkinViewManager::ShowSkinView(ESkinType type,
                                                                     std::string_view sourceName,
                                                                     EShowSkinType requestID) {
    SkinLogic::SkinViewControl* view = GetSkinViewControl(requestID);
    return view ? view->ShowSkinObj(type, sourceName) : nullptr;
}

std::shared_ptr<Engine::RenderTexture> SkinViewManager::ShowBox(EShowSkinType requestID) {
    SkinLogic::SkinViewControl* view = GetSkinViewControl(requestID);
    return view ? view->ShowBox() : nullptr;
}

void SkinViewManager::ClearSkinView(EShowSkinType requestID) {
    // The loop goes on after a match, since direct calls to RequestNewView can give one kind
    // several views.
    for (size_t i = skinViewList.size(); i-- > 0;) {
        SkinLogic::SkinViewControl* view = skinViewList[i].Get();
        if (!view || view->RequestType != requestID) continue;
        view->ClearAllObj();
        view->RequestType = EShowSkinType::None;
    }
}
