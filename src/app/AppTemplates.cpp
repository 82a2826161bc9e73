/*
 * Registers a reader for "Main" that adds the component and ignores the template's JSON, then has
 * the level layer and the water gun register their own readers.
 */
#include "app/AppTemplates.h"

#include <nlohmann/json.hpp>

#include "app/AppEntry.h"
#include "engine/scene/GameObject.h"
#include "engine/templates/ComponentRegistry.h"
#include "levels/LevelTemplates.h"
#include "levels/gun/GunTemplates.h"

namespace AppTemplates {

void Register() {
    Engine::ComponentRegistry::Register(
        "Main", [](Engine::GameObject& go, const nlohmann::json&, Engine::TemplateContext&) {
            return go.AddComponent<Main>();
        });
    LevelTemplates::Register();
    GunTemplates::Register();
}

}  // namespace AppTemplates
