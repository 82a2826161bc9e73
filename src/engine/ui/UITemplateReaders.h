#pragma once
// The property readers behind the toolkit's template types, shared with component types that
// derive from a toolkit class (a game button is a Selectable, a game text is a Text): such a
// reader adds its component, reads the base class's properties with the function below, then
// its own. The template format is described in README.md in this folder.

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/templates/TemplateContext.h"
#include "engine/templates/TemplateJson.h"

namespace Engine::UI {

class Graphic;
class Selectable;
class Text;

// An enumerator by name (names[i] is enumerator i); an unknown name is reported and gives def.
template <class E, size_t N>
E ReadEnum(const nlohmann::json& p, const char* key, const char* const (&names)[N], E def,
           TemplateContext& ctx) {
    if (!p.contains(key)) return def;
    const std::string s = TemplateJson::String(p, key, "", &ctx);
    for (size_t i = 0; i < N; ++i)
        if (s == names[i]) return static_cast<E>(i);
    ctx.Error("property \"" + std::string(key) + "\": unknown value \"" + s +
              "\"; using the default");
    return def;
}

// A reference to a component on another object of the template (property `key` holds the
// object's path), set through `set` once the whole tree exists. A missing object is reported by
// the lookup; an object without the component is reported here. Nothing happens when the
// reading component was destroyed before the tree was complete.
template <class C, class T>
void Link(TemplateContext& ctx, C* comp, const nlohmann::json& p, const char* key,
          void (C::*set)(T*)) {
    if (!p.contains(key)) return;
    const std::string path = TemplateJson::String(p, key, "", &ctx);
    ctx.AfterBuild([ref = Ref<C>(comp), path, set, key = std::string(key)](TemplateContext& c) {
        C* target = ref.Get();
        if (!target) return;
        GameObject* go = c.FindObject(path);
        if (!go) return;
        T* t = go->GetComponent<T>();
        if (!t) {
            c.Error("\"" + key + "\": object \"" + path + "\" has no such component");
            return;
        }
        (target->*set)(t);
    });
}

// "color", "raycastTarget".
void ReadGraphicProperties(Graphic& g, const nlohmann::json& p, TemplateContext& ctx);

// The Graphic's properties, then "font", "text", "fontSize", "alignment", "horizontalOverflow",
// "verticalOverflow", "lineSpacing", "bestFit"/"minSize"/"maxSize". A font that cannot be
// loaded is reported as "<typeName>: font ... cannot be loaded" under the template's type name.
void ReadTextProperties(Text& t, const nlohmann::json& p, TemplateContext& ctx,
                        std::string_view typeName);

// "interactable", "transition", "colors" {normal, highlighted, pressed, disabled, multiplier},
// "targetGraphic" (path of an object with a Graphic).
void ReadSelectableProperties(Selectable& s, const nlohmann::json& p, TemplateContext& ctx);

}  // namespace Engine::UI
