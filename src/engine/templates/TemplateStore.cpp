/*
 * Builds detached object trees from JSON templates and caches one result per path. Load fetches
 * and parses the text, then the document is walked recursively: objects are created, their
 * settings applied and their components handed to the registered readers, and lookups between
 * objects run once the whole tree exists. An entry naming another template goes back through Load
 * and gets a clone, so cached trees serve as prototypes, and Instantiate puts copies of them in a
 * scene. The set of templates under construction stops include cycles; neither it nor the cache is
 * locked, so loading belongs on one thread.
 */
#include "engine/templates/TemplateStore.h"

#include <set>
#include <stdexcept>

#include "engine/log/Log.h"
#include "engine/resources/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/TemplateContext.h"
#include "engine/templates/TemplateJson.h"

namespace Engine {
namespace {

using nlohmann::json;

// Templates being built right now, to refuse a template that includes itself.
std::set<std::string, std::less<>>& Building() {
    static std::set<std::string, std::less<>> building;
    return building;
}

// An absent layer gives Default without a message; an index such as 32 or an unknown name falls
// through to the error.
int ReadLayer(const json& node, TemplateContext& ctx, const std::string& objectName) {
    auto it = node.find("layer");
    if (it == node.end()) return Layers::Default;
    if (it->is_number_integer()) {
        int layer = it->get<int>();
        if (layer >= 0 && layer < 32) return layer;
    } else if (it->is_string()) {
        int layer = Layers::NameToLayer(it->get<std::string>());
        if (layer >= 0) return layer;
    }
    ctx.Error("object \"" + objectName + "\": unknown layer " + it->dump() + "; using Default");
    return Layers::Default;
}

void ApplyTransform(const json& node, GameObject& go, TemplateContext& ctx) {
    auto it = node.find("transform");
    if (it == node.end()) return;
    if (!it->is_object()) {
        ctx.Error("object \"" + go.Name() + "\": \"transform\" should be an object");
        return;
    }
    Transform* t = go.transform();
    // Position and scale default to the current values, so a partial transform laid over an
    // included clone keeps what the included template set.
    t->SetLocalPosition(TemplateJson::ReadVec3(*it, "position", t->LocalPosition(), &ctx));
    // Written only when given, since the fallback here is a fixed value and not the current
    // rotation; an include without this key would otherwise lose its own.
    if (it->contains("rotation"))
        t->SetLocalEulerAngles(TemplateJson::ReadVec3(*it, "rotation", {}, &ctx));
    t->SetLocalScale(TemplateJson::ReadVec3(*it, "scale", t->LocalScale(), &ctx));
}

void ReadComponents(const json& node, GameObject& go, TemplateContext& ctx) {
    auto it = node.find("components");
    if (it == node.end()) return;
    if (!it->is_array()) {
        ctx.Error("object \"" + go.Name() + "\": \"components\" should be a list");
        return;
    }
    for (const json& entry : *it) {
        std::string type = entry.is_object() ? TemplateJson::String(entry, "type", "") : "";
        if (type.empty()) {
            ctx.Error("object \"" + go.Name() + "\": component without a \"type\"; skipped");
            continue;
        }
        const ComponentRegistry::Reader* reader = ComponentRegistry::Find(type);
        if (!reader) {
            ctx.Error("object \"" + go.Name() + "\": unknown component type \"" + type +
                      "\"; skipped");
            continue;
        }
        // A shared empty object lets readers look up keys without testing for missing properties.
        // Being const like `*props`, it also lets the line below bind a reference instead of
        // copying.
        static const json kEmpty = json::object();
        auto props = entry.find("properties");
        const json& p = props != entry.end() && props->is_object() ? *props : kEmpty;
        if (props != entry.end() && !props->is_object())
            ctx.Error("object \"" + go.Name() + "\", component " + type +
                      ": \"properties\" should be an object; using none");
        // A reader from elsewhere in the game may trip over a value nlohmann cannot convert;
        // that costs the component, never the load.
        Component* c = nullptr;
        try {
            c = (*reader)(go, p, ctx);
        } catch (const std::exception& e) {
            // A throw after AddComponent leaves the component on the object with the properties
            // read so far; the loop goes on with the next entry.
            ctx.Error("object \"" + go.Name() + "\", component " + type + ": " + e.what() +
                      "; the rest of its properties are skipped");
            continue;
        }
        if (c && !TemplateJson::Bool(entry, "enabled", true, &ctx)) c->SetEnabled(false);
    }
}

std::unique_ptr<GameObject> BuildNode(const json& node, TemplateContext& ctx, int depth);

// A child that names another template: a clone of it, with name, transform, layer, tag and
// active flag of the entry laid over the included root.
std::unique_ptr<GameObject> BuildInclude(const json& node, TemplateContext& ctx) {
    // BuildNode has checked that the key exists, which the const operator[] requires.
    std::string path = node["template"].is_string() ? node["template"].get<std::string>() : "";
    if (path.empty()) {
        ctx.Error("\"template\" should name a template path");
        return nullptr;
    }
    // Must come before Load: the cache entry is made only after a build ends, so A including A
    // would start building again without end. The set holds the whole chain, so A including B
    // including A is caught as well.
    if (Building().count(path)) {
        ctx.Error("template \"" + path + "\" includes itself; skipped");
        return nullptr;
    }
    const GameObject* included = TemplateStore::Instance().Load(path);
    if (!included) {
        ctx.Error("included template \"" + path + "\" cannot be loaded; skipped");
        return nullptr;
    }
    // The cache owns `included`; the overrides below go on a copy, or they would show in later
    // uses of that template.
    std::unique_ptr<GameObject> go = Scene::CloneDetached(*included);
    if (node.contains("name")) go->SetName(TemplateJson::String(node, "name", go->Name(), &ctx));
    // The test for the key matters: ReadLayer answers Default for a missing one, which would
    // overwrite the included root's layer.
    if (node.contains("layer")) go->SetLayer(ReadLayer(node, ctx, go->Name()));
    if (node.contains("tag")) go->SetTag(TemplateJson::String(node, "tag", go->Tag(), &ctx));
    ApplyTransform(node, *go, ctx);
    if (node.contains("active"))
        go->SetActive(TemplateJson::Bool(node, "active", go->ActiveSelf(), &ctx));
    return go;
}

std::unique_ptr<GameObject> BuildNode(const json& node, TemplateContext& ctx, int depth) {
    if (!node.is_object()) {
        ctx.Error("an object entry should be a JSON object; skipped");
        return nullptr;
    }
    // The root is depth 0, so objects at depth 64 are still built and their children dropped. An
    // included template counts from 0 again.
    if (depth > 64) {
        ctx.Error("objects nested deeper than 64 levels; the rest is skipped");
        return nullptr;
    }
    // An include entry ends here, so components and children written in it are not read.
    if (node.contains("template")) return BuildInclude(node, ctx);

    auto go = GameObject::CreateDetached(TemplateJson::String(node, "name", "GameObject", &ctx));
    go->SetLayer(ReadLayer(node, ctx, go->Name()));
    go->SetTag(TemplateJson::String(node, "tag", "Untagged", &ctx));
    ApplyTransform(node, *go, ctx);
    ReadComponents(node, *go, ctx);
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) {
            ctx.Error("object \"" + go->Name() + "\": \"children\" should be a list");
        } else {
            // A child that fails yields null and is left out, while its siblings are still built.
            for (const json& child : *it)
                if (auto c = BuildNode(child, ctx, depth + 1))
                    Scene::AdoptDetached(go.get(), std::move(c));
        }
    }
    // Activity last: detached trees run no lifecycle, so order matters only for readability.
    if (!TemplateJson::Bool(node, "active", true, &ctx)) go->SetActive(false);
    return go;
}

}  // namespace

TemplateStore& TemplateStore::Instance() {
    static TemplateStore store;
    return store;
}

std::unique_ptr<GameObject> TemplateStore::BuildFromJson(const json& doc,
                                                         const std::string& pathForLog) {
    if (!doc.is_object()) {
        Log::Error("Template " + pathForLog + ": the document should be a JSON object");
        return nullptr;
    }
    // The root is the document itself; a document may also wrap it as {"root": {...}}.
    const json& rootNode = doc.contains("root") && doc["root"].is_object() ? doc["root"] : doc;
    // The root stays null during the build, so a reader that looks up an object directly gets
    // null; such lookups have to be queued with AfterBuild.
    TemplateContext ctx(pathForLog, nullptr);
    Building().insert(pathForLog);
    std::unique_ptr<GameObject> root = BuildNode(rootNode, ctx, 0);
    Building().erase(pathForLog);
    if (!root) return nullptr;
    ctx.SetRoot(root.get());
    ctx.RunDeferred();
    return root;
}

std::unique_ptr<GameObject> TemplateStore::BuildFromText(std::string_view text,
                                                         const std::string& pathForLog) {
    // The parser reports where the text broke only through its exception; it is caught here
    // and never leaves the loader.
    json doc;
    try {
        doc = json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const json::exception& e) {
        Log::Error("Template " + pathForLog + ": bad JSON: " + e.what());
        return nullptr;
    }
    return BuildFromJson(doc, pathForLog);
}

const GameObject* TemplateStore::Load(std::string_view path) {
    // A null entry is a remembered failure: further requests return null without reading or
    // logging again until Clear().
    if (auto it = _cache.find(path); it != _cache.end()) return it->second.get();
    std::unique_ptr<GameObject> root;
    if (auto text = ResourceStore::Instance().LoadText(path, ResourceKind::Template))
        root = BuildFromText(*text, std::string(path));
    else if (ResourceStore::IsSafePath(path))
        Log::Error("Template " + std::string(path) + ": file not found");
    else
        Log::Error("Template " + std::string(path) + ": path refused");
    const GameObject* raw = root.get();
    _cache.emplace(std::string(path), std::move(root));
    return raw;
}

GameObject* TemplateStore::Instantiate(std::string_view path, Transform* parent) {
    const GameObject* t = Load(path);
    if (!t) return nullptr;
    // A null parent, or one whose object is in no scene, falls back to the active scene.
    Scene* scene = parent && parent->gameObject()->GetScene() ? parent->gameObject()->GetScene()
                                                              : Scene::Active();
    if (!scene) {
        Log::Error("Template " + std::string(path) + ": no active scene to place a clone in");
        return nullptr;
    }
    return scene->Instantiate(*t, parent);
}

// Destroys the cached trees, so pointers obtained from Load must not be used afterwards; the next
// Load reads the resource again.
void TemplateStore::Clear() {
    _cache.clear();
}

}  // namespace Engine
