// Scene and screen templates (".prefab" JSON) with every engine and UI component reader
// registered: any text builds a tree or is refused, and a built tree can be cloned.
#include "FuzzTarget.h"
#include "engine/animation/ExtrasReaders.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateStore.h"
#include "engine/ui/UITemplates.h"

WASH_FUZZ_TARGET(Templates) {
    static const bool registered = [] {
        SilenceLog();
        Engine::RegisterExtrasComponentReaders();
        Engine::UI::RegisterUIComponents();
        return true;
    }();
    (void)registered;
    std::unique_ptr<Engine::GameObject> root =
        Engine::TemplateStore::BuildFromText(AsText(data, size), "Fuzz/Template");
    if (!root) return 0;
    Engine::Scene scene("Fuzz");
    Engine::Scene::SetActive(&scene);
    (void)scene.Instantiate(*root, nullptr);
    Engine::Scene::SetActive(nullptr);
    return 0;
}
