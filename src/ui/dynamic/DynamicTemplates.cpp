/*
 * Builds a UIDynamic component from its JSON properties. Plain values are read at once, with the
 * component's own defaults as fallback, while paths to other objects are resolved in AfterBuild
 * steps, when the objects they name exist. RegisterUIDynamic connects this reader to the type
 * name.
 */
#include "ui/dynamic/DynamicTemplates.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/TemplateContext.h"
#include "engine/templates/TemplateJson.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UITemplateReaders.h"
#include "ui/dynamic/UIDynamic.h"

namespace {

using nlohmann::json;
namespace TJ = Engine::TemplateJson;

Engine::Component* ReadUIDynamic(Engine::GameObject& go, const json& p,
                                 Engine::TemplateContext& ctx) {
    static const char* const kArrangements[] = {"Horizontal", "Vertical"};
    auto* list = go.AddComponent<UIDynamic>();
    list->arrangement =
        Engine::UI::ReadEnum(p, "arrangement", kArrangements, list->arrangement, ctx);
    list->maxPerLine = TJ::Int(p, "maxPerLine", list->maxPerLine, &ctx);
    list->cellWidth = TJ::Float(p, "cellWidth", list->cellWidth, &ctx);
    list->cellHeight = TJ::Float(p, "cellHeight", list->cellHeight, &ctx);
    list->widthSpace = TJ::Float(p, "widthSpace", list->widthSpace, &ctx);
    list->hegithSpace = TJ::Float(p, "hegithSpace", list->hegithSpace, &ctx);
    list->viewCount = TJ::Int(p, "viewCount", list->viewCount, &ctx);
    // Only reported: the value stays as read, and UIDynamic raises it to 1 wherever it divides by
    // it.
    if (list->maxPerLine < 1) ctx.Error("UIDynamic: \"maxPerLine\" below 1 counts as 1");
    // The list's own object serves as content unless the "content" path below finds another one.
    list->content = Engine::UI::EnsureRectTransform(&go);

    if (p.contains("scrollRect")) {
        const std::string path = TJ::String(p, "scrollRect", "", &ctx);
        // Holds the list through a Ref because it may be destroyed before this step runs; Get()
        // then gives null and the step ends.
        ctx.AfterBuild([ref = Engine::Ref<UIDynamic>(list), path](Engine::TemplateContext& c) {
            UIDynamic* l = ref.Get();
            Engine::GameObject* target = l ? c.FindObject(path) : nullptr;
            if (!target) return;
            auto* sr = target->GetComponent<Engine::UI::ScrollRect>();
            if (!sr) c.Error("\"scrollRect\": object \"" + path + "\" has no ScrollRect");
            // Stored even when null, after the error above. Init then refuses to build the list.
            l->scrollRect = sr;
        });
    }
    if (p.contains("content")) {
        const std::string path = TJ::String(p, "content", "", &ctx);
        ctx.AfterBuild([ref = Engine::Ref<UIDynamic>(list), path](Engine::TemplateContext& c) {
            UIDynamic* l = ref.Get();
            Engine::GameObject* target = l ? c.FindObject(path) : nullptr;
            // A path that finds nothing leaves the default content in place.
            if (target) l->content = Engine::UI::EnsureRectTransform(target);
        });
    }
    if (p.contains("goItemPrefab")) {
        const std::string path = TJ::String(p, "goItemPrefab", "", &ctx);
        ctx.AfterBuild([ref = Engine::Ref<UIDynamic>(list), path](Engine::TemplateContext& c) {
            UIDynamic* l = ref.Get();
            if (!l) return;
            // Unlike "content", there is no default to fall back on: a null result is stored, and
            // CheckSettings reports it at Init.
            l->goItemPrefab = c.FindObject(path);
        });
    }
    return list;
}

}  // namespace

void RegisterUIDynamic() {
    Engine::ComponentRegistry::Register("UIDynamic", ReadUIDynamic);
}
