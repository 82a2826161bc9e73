/*
 * Maps component type names used in screen templates to functions that build them. Each function
 * adds its component to the given object, fills it from the JSON through the shared readers and
 * returns it. Sprites and fonts come from the UIResources cache by path, so templates naming the
 * same path share one entry. References between objects go through Link, which waits until the
 * whole tree exists, so the order of objects in a template does not matter to them.
 */
#include "engine/ui/UITemplates.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/TemplateContext.h"
#include "engine/templates/TemplateJson.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIResources.h"
#include "engine/ui/UITemplateReaders.h"

namespace Engine::UI {
namespace {

using nlohmann::json;
namespace TJ = TemplateJson;

// Shortens the many vector reads below; def is the fallback handed to the JSON reader.
Vec2 V2(const json& p, const char* key, Vec2 def, TemplateContext& ctx) {
    return TJ::ReadVec2(p, key, def, &ctx);
}

// The order matters: stretching comes first, and every later read falls back to the value the
// transform has by then. With "stretch" true and only "pivot" given, the anchors stay as
// StretchToParent left them, while an explicit "anchorMin" replaces that one corner.
Component* ReadRect(GameObject& go, const json& p, TemplateContext& ctx) {
    RectTransform* rt = EnsureRectTransform(&go);
    if (TJ::Bool(p, "stretch", false, &ctx)) rt->StretchToParent();
    rt->SetAnchors(V2(p, "anchorMin", rt->AnchorMin(), ctx),
                   V2(p, "anchorMax", rt->AnchorMax(), ctx));
    rt->SetPivot(V2(p, "pivot", rt->Pivot(), ctx));
    rt->SetSizeDelta(V2(p, "sizeDelta", rt->SizeDelta(), ctx));
    rt->SetAnchoredPosition(V2(p, "anchoredPosition", rt->AnchoredPosition(), ctx));
    // The offsets fall back to zero and not to the current value, so they are set only when the
    // template names them; an unconditional call would overwrite the rectangle built above. Coming
    // last, they win over the size and position where these overlap.
    if (p.contains("offsetMin")) rt->SetOffsetMin(V2(p, "offsetMin", {}, ctx));
    if (p.contains("offsetMax")) rt->SetOffsetMax(V2(p, "offsetMax", {}, ctx));
    return rt;
}

// "uvRect": four numbers x, y, width, height. Anything else keeps the image's rectangle (a wrong
// element type must not throw out of template loading).
void ReadUVRect(RawImage& img, const json& p) {
    if (!p.contains("uvRect")) return;
    const json& r = p.at("uvRect");
    // Exactly four entries are needed, since the loop below fills v completely before it is used.
    if (!r.is_array() || r.size() != 4) return;
    float v[4];
    for (size_t i = 0; i < 4; ++i) {
        // The type is checked before get, which throws on a value such as a string. The image is
        // touched only after all four pass, so [0, 0, "a", 1] stops at the third entry and changes
        // nothing. [0, 0, 0.5, 1] selects the left half of the texture.
        if (!r.at(i).is_number()) return;
        v[i] = r.at(i).get<float>();
    }
    img.SetUVRect({v[0], v[1], v[2], v[3]});
}

}  // namespace

// The names are the strings templates must use, so renaming one here breaks the templates that
// contain it. The functions run later, when a template is loaded, and so capture no reference to
// locals of this function.
void RegisterUIComponents() {
    ComponentRegistry::Register("RectTransform", ReadRect);
    // Makes sure of the rect transform before adding the canvas. Missing properties give sorting
    // order 0, the default reference resolution and an even match of 0.5 between width and height.
    ComponentRegistry::Register("Canvas", [](GameObject& go, const json& p, TemplateContext& ctx) {
        EnsureRectTransform(&go);
        auto* c = go.AddComponent<Canvas>();
        c->SetSortingOrder(TJ::Int(p, "sortingOrder", 0, &ctx));
        c->SetReferenceResolution(V2(p, "referenceResolution", Canvas::kDefaultReference, ctx));
        c->SetMatchWidthOrHeight(TJ::Float(p, "match", 0.5f, &ctx));
        return c;
    });
    // Takes no properties, so anything written under this name in a template is ignored; the same
    // goes for RectMask2D.
    ComponentRegistry::Register("GraphicRaycaster",
                                [](GameObject& go, const json&, TemplateContext&) {
                                    return go.AddComponent<GraphicRaycaster>();
                                });
    ComponentRegistry::Register("RectMask2D", [](GameObject& go, const json&, TemplateContext&) {
        EnsureRectTransform(&go);
        return go.AddComponent<RectMask2D>();
    });
    ComponentRegistry::Register("Image", [](GameObject& go, const json& p, TemplateContext& ctx) {
        EnsureRectTransform(&go);
        auto* img = go.AddComponent<Image>();
        ReadGraphicProperties(*img, p, ctx);
        // An image without a "sprite" property is valid and reports nothing. A named sprite that
        // fails to load is reported, and the image is still built with its other properties.
        if (p.contains("sprite")) {
            std::string path = TJ::String(p, "sprite", "", &ctx);
            if (SpriteRef s = UIResources::Instance().LoadSprite(path))
                img->SetSprite(s);
            else
                ctx.Error("Image: sprite \"" + path + "\" cannot be loaded");
        }
        // Both arrays must keep the order of their enums, because ReadEnum returns the index as
        // the enumerator: "Sliced" is 1.
        static const char* const kTypes[] = {"Simple", "Sliced", "Filled"};
        static const char* const kFills[] = {"Horizontal", "Vertical", "Radial360"};
        img->SetType(ReadEnum(p, "type", kTypes, ImageType::Simple, ctx));
        // The fill settings are stored for every image type, so code can switch an image to Filled
        // later and find them in place.
        img->SetFillMethod(ReadEnum(p, "fillMethod", kFills, FillMethod::Radial360, ctx));
        img->SetFillOrigin(TJ::Int(p, "fillOrigin", 0, &ctx));
        img->SetFillAmount(TJ::Float(p, "fillAmount", 1, &ctx));
        img->SetFillClockwise(TJ::Bool(p, "fillClockwise", true, &ctx));
        img->SetPreserveAspect(TJ::Bool(p, "preserveAspect", false, &ctx));
        img->SetFillCenter(TJ::Bool(p, "fillCenter", true, &ctx));
        return img;
    });
    ComponentRegistry::Register("RawImage",
                                [](GameObject& go, const json& p, TemplateContext& ctx) {
                                    EnsureRectTransform(&go);
                                    auto* img = go.AddComponent<RawImage>();
                                    ReadGraphicProperties(*img, p, ctx);
                                    if (p.contains("texture")) {
                                        std::string path = TJ::String(p, "texture", "", &ctx);
                                        // Goes through the sprite cache but takes only the texture
                                        // handle, so the sprite's rectangle and border play no
                                        // part; the visible area comes from "uvRect" alone.
                                        if (SpriteRef s = UIResources::Instance().LoadSprite(path))
                                            img->SetTexture(s->texture);
                                    }
                                    ReadUVRect(*img, p);
                                    return img;
                                });
    ComponentRegistry::Register("Text", [](GameObject& go, const json& p, TemplateContext& ctx) {
        EnsureRectTransform(&go);
        auto* t = go.AddComponent<Text>();
        ReadTextProperties(*t, p, ctx, "Text");
        return t;
    });
    // Shared by Outline and Shadow, which works because a Shadow pointer converts to an Outline
    // pointer. Colour and distance fall back to what the new component holds, so each type keeps
    // its own defaults.
    auto effect = [](Outline* o, const json& p, TemplateContext& ctx) {
        o->SetEffectColor(TJ::ReadColor(p, "effectColor", o->EffectColor(), &ctx));
        o->SetEffectDistance(V2(p, "effectDistance", o->EffectDistance(), ctx));
        o->SetUseGraphicAlpha(TJ::Bool(p, "useGraphicAlpha", true, &ctx));
        return o;
    };
    // The helper is captured by value because this function has returned by the time a template
    // calls the lambda.
    ComponentRegistry::Register(
        "Outline", [effect](GameObject& go, const json& p, TemplateContext& ctx) {
            return static_cast<Component*>(effect(go.AddComponent<Outline>(), p, ctx));
        });
    ComponentRegistry::Register(
        "Shadow", [effect](GameObject& go, const json& p, TemplateContext& ctx) {
            return static_cast<Component*>(effect(go.AddComponent<Shadow>(), p, ctx));
        });
    ComponentRegistry::Register("Button", [](GameObject& go, const json& p, TemplateContext& ctx) {
        auto* b = go.AddComponent<Button>();
        ReadSelectableProperties(*b, p, ctx);
        return b;
    });
    ComponentRegistry::Register("Toggle", [](GameObject& go, const json& p, TemplateContext& ctx) {
        auto* t = go.AddComponent<Toggle>();
        ReadSelectableProperties(*t, p, ctx);
        // The starting state is set through the variant without notification, so loading a screen
        // does not look like a change made by the user. A toggle is on unless the template says
        // otherwise.
        t->SetIsOnWithoutNotify(TJ::Bool(p, "isOn", true, &ctx));
        // Link takes the component type to look for from the setter's parameter, so changing that
        // parameter also changes which objects "graphic" may point to.
        Link(ctx, t, p, "graphic", &Toggle::SetCheckGraphic);
        return t;
    });
    ComponentRegistry::Register(
        "ScrollRect", [](GameObject& go, const json& p, TemplateContext& ctx) {
            EnsureRectTransform(&go);
            auto* s = go.AddComponent<ScrollRect>();
            // Both directions are on by default, so a list that scrolls only vertically must set
            // "horizontal" to false.
            s->SetHorizontal(TJ::Bool(p, "horizontal", true, &ctx));
            s->SetVertical(TJ::Bool(p, "vertical", true, &ctx));
            static const char* const kMoves[] = {"Unrestricted", "Elastic", "Clamped"};
            s->SetMovementType(ReadEnum(p, "movementType", kMoves, MovementType::Elastic, ctx));
            s->SetElasticity(TJ::Float(p, "elasticity", 0.1f, &ctx));
            s->SetInertia(TJ::Bool(p, "inertia", true, &ctx));
            s->SetDecelerationRate(TJ::Float(p, "decelerationRate", 0.135f, &ctx));
            s->SetScrollSensitivity(TJ::Float(p, "scrollSensitivity", 60, &ctx));
            // Content and viewport are still unset when this function returns; the setters run
            // after the build, and a path left out of the template means its setter is not called.
            Link(ctx, s, p, "content", &ScrollRect::SetContent);
            Link(ctx, s, p, "viewport", &ScrollRect::SetViewport);
            return s;
        });
}

}  // namespace Engine::UI
