/*
 * Copies the properties of a template's JSON object onto graphics, texts and selectables through
 * their setters. Text reading starts with the shared graphic properties and takes its font and
 * localized strings from UIResources. Enumerations go through ReadEnum, and a selectable's target
 * graphic through Link, which sets it only once the template's tree is built.
 */
#include "engine/ui/UITemplateReaders.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIResources.h"

namespace Engine::UI {

using nlohmann::json;
namespace TJ = TemplateJson;

// Each current value serves as the default, so a property missing from the JSON leaves the graphic
// as it was.
void ReadGraphicProperties(Graphic& g, const json& p, TemplateContext& ctx) {
    g.SetColor(TJ::ReadColor(p, "color", g.GetColor(), &ctx));
    g.SetRaycastTarget(TJ::Bool(p, "raycastTarget", g.RaycastTarget(), &ctx));
}

// Unlike the graphic properties, missing text properties get fixed defaults (size 40, line spacing
// 1) that overwrite what the component held. After a font failure the remaining properties are
// still read. "textId" wins over "text" and is looked up once, here, so the text lookup must be
// installed before the template is read.
void ReadTextProperties(Text& t, const json& p, TemplateContext& ctx, std::string_view typeName) {
    ReadGraphicProperties(t, p, ctx);
    const std::string fontPath = TJ::String(p, "font", "Fonts/DejaVuSans", &ctx);
    if (auto f = UIResources::Instance().LoadFont(fontPath))
        t.SetFont(f);
    else
        ctx.Error(std::string(typeName) + ": font \"" + fontPath + "\" cannot be loaded");
    // Player-facing texts name their table entry ("textId"); "text" is for texts the code fills
    // in (numbers) and for tools' templates.
    if (p.contains("textId"))
        t.SetText(UIResources::Instance().LocalizedText(TJ::Int(p, "textId", 0, &ctx)));
    else
        t.SetText(TJ::String(p, "text", "", &ctx));
    t.SetFontSize(TJ::Int(p, "fontSize", 40, &ctx));
    // ReadEnum casts the index of the matching name to the enumerator, so these arrays must keep
    // the enums' order: "MiddleLeft" is index 3, as is TextAnchor::MiddleLeft.
    static const char* const kAnchors[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                           "MiddleLeft", "MiddleCenter", "MiddleRight",
                                           "LowerLeft",  "LowerCenter",  "LowerRight"};
    static const char* const kH[] = {"Wrap", "Overflow"};
    static const char* const kV[] = {"Truncate", "Overflow"};
    t.SetAlignment(ReadEnum(p, "alignment", kAnchors, TextAnchor::UpperLeft, ctx));
    t.SetHorizontalOverflow(ReadEnum(p, "horizontalOverflow", kH, HorizontalWrapMode::Wrap, ctx));
    t.SetVerticalOverflow(ReadEnum(p, "verticalOverflow", kV, VerticalWrapMode::Truncate, ctx));
    t.SetLineSpacing(TJ::Float(p, "lineSpacing", 1, &ctx));
    // "minSize" and "maxSize" are read only when best fit is on.
    if (TJ::Bool(p, "bestFit", false, &ctx))
        t.SetBestFit(true, TJ::Int(p, "minSize", 10, &ctx), TJ::Int(p, "maxSize", 40, &ctx));
}

void ReadSelectableProperties(Selectable& s, const json& p, TemplateContext& ctx) {
    s.SetInteractable(TJ::Bool(p, "interactable", true, &ctx));
    static const char* const kTransitions[] = {"None", "ColorTint"};
    s.SetTransition(ReadEnum(p, "transition", kTransitions, Transition::ColorTint, ctx));
    if (auto it = p.find("colors"); it != p.end() && it->is_object()) {
        // Starts from a copy of the present colours, so a block naming only "pressed" changes that
        // one and keeps the other four values.
        ColorBlock c = s.Colors();
        c.normalColor = TJ::ReadColor(*it, "normal", c.normalColor, &ctx);
        c.highlightedColor = TJ::ReadColor(*it, "highlighted", c.highlightedColor, &ctx);
        c.pressedColor = TJ::ReadColor(*it, "pressed", c.pressedColor, &ctx);
        c.disabledColor = TJ::ReadColor(*it, "disabled", c.disabledColor, &ctx);
        c.colorMultiplier = TJ::Float(*it, "multiplier", c.colorMultiplier, &ctx);
        s.SetColors(c);
    }
    Link(ctx, &s, p, "targetGraphic", &Selectable::SetTargetGraphic);
}

}  // namespace Engine::UI
