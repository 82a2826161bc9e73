/*
 * Builds two scene components from template JSON. Register ties each type name to a reader, which
 * adds the component and fills it from the properties. Plain values are read at once, while the
 * reference to another object waits for AfterBuild, when the tree is complete. Problems are
 * reported through the context and the component is still returned.
 */
#include "levels/LevelTemplates.h"

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/TemplateContext.h"
#include "engine/templates/TemplateJson.h"
#include "levels/BackGroundManager.h"
#include "levels/ModelRotate.h"

namespace {

using nlohmann::json;

Engine::Component* ReadModelRotate(Engine::GameObject& go, const json& p,
                                   Engine::TemplateContext& ctx) {
    auto* rotate = go.AddComponent<ModelRotate>();
    const std::string path = Engine::TemplateJson::String(p, "modelAnim", "", &ctx);
    // The callback outlives this call, so it holds its own copy of the path and a Ref that it
    // checks before use.
    ctx.AfterBuild([ref = Engine::Ref<ModelRotate>(rotate), path](Engine::TemplateContext& c) {
        ModelRotate* r = ref.Get();
        if (!r) return;
        Engine::Transform* t = path.empty() ? r->transform() : r->transform()->Find(path);
        Engine::GameObject* holder = t ? t->gameObject() : nullptr;
        if (!holder) c.Error("ModelRotate: no object \"" + path + "\"");
        Engine::Animator* anim = holder ? holder->GetComponent<Engine::Animator>() : nullptr;
        if (holder && !anim) c.Error("ModelRotate: \"" + path + "\" carries no Animator");
        // A failed lookup passes null here, after one error; PlayAnim then plays nothing while
        // spinning still works.
        r->SetModelAnim(anim);
    });
    return rotate;
}

Engine::Component* ReadBackGround(Engine::GameObject& go, const json& p,
                                  Engine::TemplateContext& ctx) {
    auto* background = go.AddComponent<BackGroundManager>();
    auto it = p.find("gradients");
    if (it != p.end() && it->is_array()) {
        for (const json& entry : *it) {
            CustomGradient g;
            g.topColor = Engine::TemplateJson::ReadColor(entry, "topColor", g.topColor, &ctx);
            g.botColor = Engine::TemplateJson::ReadColor(entry, "botColor", g.botColor, &ctx);
            background->gradients.push_back(g);
        }
    }
    // A missing key, a value that is not an array and an empty array all end up here.
    if (background->gradients.empty())
        ctx.Error("BackGroundManager: \"gradients\" should list at least one gradient");
    return background;
}

}  // namespace

namespace LevelTemplates {

void Register() {
    Engine::ComponentRegistry::Register("ModelRotate", ReadModelRotate);
    Engine::ComponentRegistry::Register("BackGroundManager", ReadBackGround);
}

}  // namespace LevelTemplates
