#pragma once
// Component types a template can name. Any code adds its own types by name:
//
//   Engine::ComponentRegistry::Register("Spin", [](Engine::GameObject& go,
//                                                  const nlohmann::json& props,
//                                                  Engine::TemplateContext& ctx) {
//       auto* spin = go.AddComponent<Spin>();
//       spin->speed = Engine::TemplateJson::Float(props, "speed", 30.0f);
//       return spin;
//   });
//
// A reader adds the component to `go`, fills it from `props` (the template's "properties"
// object, {} when absent) and returns it, or returns null after logging through ctx.Error when
// the properties are unusable. References to other objects of the same template are resolved
// with ctx.AfterBuild (see TemplateContext). Registering a name again replaces the reader.
// The engine's own types (Camera, Light, MeshFilter, MeshRenderer) are registered on first use.
// Main thread only.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine {

class Component;
class GameObject;
class TemplateContext;

class ComponentRegistry {
public:
    using Reader =
        std::function<Component*(GameObject& go, const nlohmann::json& props, TemplateContext&)>;

    static void Register(std::string name, Reader reader);
    static void Unregister(std::string_view name);
    // The reader for a name, else null.
    static const Reader* Find(std::string_view name);
    static std::vector<std::string> Names();
};

}  // namespace Engine
