/*
 * Builds the fixed object tree of the screen UI, or hands back the one already there, so a second
 * call for the same scene adds nothing.
 */
#include "engine/ui/UIRoot.h"

#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"

namespace Engine::UI {

GameObject* CreateUIRoot(Scene& scene) {
    if (GameObject* existing = scene.Find("/UIRoot")) return existing;
    GameObject* root = GameObject::Create("UIRoot", nullptr, &scene);
    root->SetLayer(Layers::UI);
    const char* names[] = {"BottomCanvas", "MiddleCanvas", "TopCanvas"};
    for (int i = 0; i < 3; ++i) {
        GameObject* go = GameObject::Create(names[i], root->transform());
        go->SetLayer(Layers::UI);
        EnsureRectTransform(go);
        // The loop index is the sorting order, so reordering the names above changes how the
        // canvases stack.
        go->AddComponent<Canvas>()->SetSortingOrder(i);
        go->AddComponent<GraphicRaycaster>();
    }
    GameObject* cam = GameObject::Create("UICamera", root->transform());
    cam->SetLayer(Layers::UI);
    auto* camera = cam->AddComponent<Camera>();
    camera->depth = 0;
    // Keeps the colours drawn by cameras of lower depth, so the scene stays visible behind the UI.
    camera->clearFlags = CameraClearFlags::DepthOnly;
    camera->cullingMask = Layers::MaskOf(Layers::UI);
    camera->orthographic = true;
    return root;
}

}  // namespace Engine::UI
