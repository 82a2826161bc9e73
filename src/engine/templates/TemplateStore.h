#pragma once
// Object-tree templates (".prefab" JSON in the resource store; the format is in README.md).
// A loaded template is kept as a detached tree, built once, and cloned for every use:
//
//   const Engine::GameObject* t = Engine::TemplateStore::Instance().Load("Prefabs/Water/Water");
//   if (t) Engine::Scene::Active()->Instantiate(*t, parent);
//   // or in one step:
//   Engine::GameObject* go = Engine::TemplateStore::Instance().Instantiate("Prefabs/Water/Water",
//   parent);
//
// Errors are logged with the path and the problem and never crash: a missing file or bad JSON
// gives null (and is not retried until Clear()); an unknown component type or bad properties
// skip that component and keep the rest of the tree. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {

class GameObject;
class Transform;

class TemplateStore {
public:
    static TemplateStore& Instance();

    // The cached tree for a resource path (without extension); null when it cannot be loaded.
    const GameObject* Load(std::string_view path);
    // A clone of the template under `parent` (null: a root of the active scene), named
    // "<name>(Clone)"; null when the template cannot be loaded or no scene is active.
    GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);

    // Builds a tree from JSON text / a parsed document, without caching; `pathForLog` names it
    // in messages. Null (logged) when the root is unusable.
    static std::unique_ptr<GameObject> BuildFromText(std::string_view text,
                                                     const std::string& pathForLog);
    static std::unique_ptr<GameObject> BuildFromJson(const nlohmann::json& doc,
                                                     const std::string& pathForLog);

    // Drops every cached template (and remembered failures).
    void Clear();

private:
    TemplateStore() = default;
    std::map<std::string, std::unique_ptr<GameObject>, std::less<>> _cache;  // null: failed
};

}  // namespace Engine
