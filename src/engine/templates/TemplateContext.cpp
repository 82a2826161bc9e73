/*
 * Logs problems under the template's path, resolves relative object paths from the root, and runs
 * the lookups that component readers queued for after the build.
 */
#include "engine/templates/TemplateContext.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"

namespace Engine {

void TemplateContext::Error(std::string_view problem) const {
    Log::Error("Template " + _path + ": " + std::string(problem));
}

void TemplateContext::Warning(std::string_view problem) const {
    Log::Warning("Template " + _path + ": " + std::string(problem));
}

Transform* TemplateContext::FindTransform(std::string_view relativePath) const {
    // No message here: the root is unset while components are being read.
    if (!_root) return nullptr;
    if (relativePath.empty() || relativePath == ".") return _root->transform();
    Transform* t = _root->transform()->Find(relativePath);
    if (!t) Error("no object at path \"" + std::string(relativePath) + "\"");
    return t;
}

GameObject* TemplateContext::FindObject(std::string_view relativePath) const {
    Transform* t = FindTransform(relativePath);
    return t ? t->gameObject() : nullptr;
}

void TemplateContext::RunDeferred() {
    // A deferred step may queue further steps; run until none are left.
    for (size_t i = 0; i < _deferred.size(); ++i) {
        // Moved out first: a step that queues another may reallocate the vector, which would
        // destroy the callable while it runs.
        auto fn = std::move(_deferred[i]);
        fn(*this);
    }
    _deferred.clear();
}

}  // namespace Engine
