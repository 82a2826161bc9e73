#pragma once
// What a component reader gets besides its properties: the template being read, error logging
// with the template's path, and references to other objects of the same tree.
//
// Object references in properties are paths relative to the template's root object ("" or "."
// is the root itself, "Body/Gun" a descendant). The tree is complete only after every object was
// read, so a reader defers the lookup:
//
//   ctx.AfterBuild([comp = Engine::Ref<MyComp>(comp), path](Engine::TemplateContext& c) {
//       if (comp) comp->target = c.FindObject(path);   // logs when missing
//   });

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;
class Transform;

class TemplateContext {
public:
    TemplateContext(std::string templatePath, GameObject* root)
        : _path(std::move(templatePath)), _root(root) {}

    const std::string& TemplatePath() const { return _path; }
    GameObject* Root() const { return _root; }

    // Logs "Template <path>: <problem>" as an error.
    void Error(std::string_view problem) const;
    void Warning(std::string_view problem) const;

    // Runs after the whole tree was built (in registration order).
    void AfterBuild(std::function<void(TemplateContext&)> fn) {
        _deferred.push_back(std::move(fn));
    }

    // Object of this tree at a path relative to the root; null (logged) when missing.
    GameObject* FindObject(std::string_view relativePath) const;
    Transform* FindTransform(std::string_view relativePath) const;

    // The template loader sets the root once the tree is built, then runs the deferred lookups.
    void SetRoot(GameObject* root) { _root = root; }
    void RunDeferred();

private:
    std::string _path;
    GameObject* _root;
    std::vector<std::function<void(TemplateContext&)>> _deferred;
};

}  // namespace Engine
