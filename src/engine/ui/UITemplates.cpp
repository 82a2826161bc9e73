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

namespace Engine::UI {
namespace {

using nlohmann::json;
namespace TJ = TemplateJson;

// An enumerator by name; unknown names are reported and give the default.
template <class E, size_t N>
E ReadEnum(const json& p, const char* key, const char* const (&names)[N], E def,
           TemplateContext& ctx) {
    if (!p.contains(key)) return def;
    std::string s = TJ::String(p, key, "", &ctx);
    for (size_t i = 0; i < N; ++i)
        if (s == names[i]) return static_cast<E>(i);
    ctx.Error("property \"" + std::string(key) + "\": unknown value \"" + s +
              "\"; using the default");
    return def;
}

Vec2 V2(const json& p, const char* key, Vec2 def, TemplateContext& ctx) {
    return TJ::ReadVec2(p, key, def, &ctx);
}

// A reference to another object of the template, resolved once the whole tree exists.
template <class C, class T>
void Link(TemplateContext& ctx, C* comp, const json& p, const char* key, void (C::*set)(T*)) {
    if (!p.contains(key)) return;
    std::string path = TJ::String(p, key, "", &ctx);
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

void ReadGraphic(Graphic& g, const json& p, TemplateContext& ctx) {
    g.SetColor(TJ::ReadColor(p, "color", g.GetColor(), &ctx));
    g.SetRaycastTarget(TJ::Bool(p, "raycastTarget", g.RaycastTarget(), &ctx));
}

void ReadSelectable(Selectable& s, const json& p, TemplateContext& ctx) {
    s.SetInteractable(TJ::Bool(p, "interactable", true, &ctx));
    static const char* const kTransitions[] = {"None", "ColorTint"};
    s.SetTransition(ReadEnum(p, "transition", kTransitions, Transition::ColorTint, ctx));
    if (auto it = p.find("colors"); it != p.end() && it->is_object()) {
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

Component* ReadRect(GameObject& go, const json& p, TemplateContext& ctx) {
    RectTransform* rt = EnsureRectTransform(&go);
    if (TJ::Bool(p, "stretch", false, &ctx)) rt->StretchToParent();
    rt->SetAnchors(V2(p, "anchorMin", rt->AnchorMin(), ctx),
                   V2(p, "anchorMax", rt->AnchorMax(), ctx));
    rt->SetPivot(V2(p, "pivot", rt->Pivot(), ctx));
    rt->SetSizeDelta(V2(p, "sizeDelta", rt->SizeDelta(), ctx));
    rt->SetAnchoredPosition(V2(p, "anchoredPosition", rt->AnchoredPosition(), ctx));
    if (p.contains("offsetMin")) rt->SetOffsetMin(V2(p, "offsetMin", {}, ctx));
    if (p.contains("offsetMax")) rt->SetOffsetMax(V2(p, "offsetMax", {}, ctx));
    return rt;
}

}  // namespace

void RegisterUIComponents() {
    ComponentRegistry::Register("RectTransform", ReadRect);
    ComponentRegistry::Register("Canvas", [](GameObject& go, const json& p, TemplateContext& ctx) {
        EnsureRectTransform(&go);
        auto* c = go.AddComponent<Canvas>();
        c->SetSortingOrder(TJ::Int(p, "sortingOrder", 0, &ctx));
        c->SetReferenceResolution(V2(p, "referenceResolution", Canvas::kDefaultReference, ctx));
        c->SetMatchWidthOrHeight(TJ::Float(p, "match", 0.5f, &ctx));
        return c;
    });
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
        ReadGraphic(*img, p, ctx);
        if (p.contains("sprite")) {
            std::string path = TJ::String(p, "sprite", "", &ctx);
            if (SpriteRef s = UIResources::Instance().LoadSprite(path))
                img->SetSprite(s);
            else
                ctx.Error("Image: sprite \"" + path + "\" cannot be loaded");
        }
        static const char* const kTypes[] = {"Simple", "Sliced", "Filled"};
        static const char* const kFills[] = {"Horizontal", "Vertical", "Radial360"};
        img->SetType(ReadEnum(p, "type", kTypes, ImageType::Simple, ctx));
        img->SetFillMethod(ReadEnum(p, "fillMethod", kFills, FillMethod::Radial360, ctx));
        img->SetFillOrigin(TJ::Int(p, "fillOrigin", 0, &ctx));
        img->SetFillAmount(TJ::Float(p, "fillAmount", 1, &ctx));
        img->SetFillClockwise(TJ::Bool(p, "fillClockwise", true, &ctx));
        img->SetPreserveAspect(TJ::Bool(p, "preserveAspect", false, &ctx));
        img->SetFillCenter(TJ::Bool(p, "fillCenter", true, &ctx));
        return img;
    });
    ComponentRegistry::Register(
        "RawImage", [](GameObject& go, const json& p, TemplateContext& ctx) {
            EnsureRectTransform(&go);
            auto* img = go.AddComponent<RawImage>();
            ReadGraphic(*img, p, ctx);
            if (p.contains("texture")) {
                std::string path = TJ::String(p, "texture", "", &ctx);
                if (SpriteRef s = UIResources::Instance().LoadSprite(path))
                    img->SetTexture(s->texture);
            }
            if (auto it = p.find("uvRect"); it != p.end() && it->is_array() && it->size() == 4)
                img->SetUVRect({(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                                (*it)[3].get<float>()});
            return img;
        });
    ComponentRegistry::Register("Text", [](GameObject& go, const json& p, TemplateContext& ctx) {
        EnsureRectTransform(&go);
        auto* t = go.AddComponent<Text>();
        ReadGraphic(*t, p, ctx);
        std::string fontPath = TJ::String(p, "font", "Fonts/DejaVuSans", &ctx);
        if (auto f = UIResources::Instance().LoadFont(fontPath))
            t->SetFont(f);
        else
            ctx.Error("Text: font \"" + fontPath + "\" cannot be loaded");
        t->SetText(TJ::String(p, "text", "", &ctx));
        t->SetFontSize(TJ::Int(p, "fontSize", 40, &ctx));
        static const char* const kAnchors[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                               "MiddleLeft", "MiddleCenter", "MiddleRight",
                                               "LowerLeft",  "LowerCenter",  "LowerRight"};
        static const char* const kH[] = {"Wrap", "Overflow"};
        static const char* const kV[] = {"Truncate", "Overflow"};
        t->SetAlignment(ReadEnum(p, "alignment", kAnchors, TextAnchor::UpperLeft, ctx));
        t->SetHorizontalOverflow(
            ReadEnum(p, "horizontalOverflow", kH, HorizontalWrapMode::Wrap, ctx));
        t->SetVerticalOverflow(
            ReadEnum(p, "verticalOverflow", kV, VerticalWrapMode::Truncate, ctx));
        t->SetLineSpacing(TJ::Float(p, "lineSpacing", 1, &ctx));
        if (TJ::Bool(p, "bestFit", false, &ctx))
            t->SetBestFit(true, TJ::Int(p, "minSize", 10, &ctx), TJ::Int(p, "maxSize", 40, &ctx));
        return t;
    });
    auto effect = [](Outline* o, const json& p, TemplateContext& ctx) {
        o->SetEffectColor(TJ::ReadColor(p, "effectColor", o->EffectColor(), &ctx));
        o->SetEffectDistance(V2(p, "effectDistance", o->EffectDistance(), ctx));
        o->SetUseGraphicAlpha(TJ::Bool(p, "useGraphicAlpha", true, &ctx));
        return o;
    };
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
        ReadSelectable(*b, p, ctx);
        return b;
    });
    ComponentRegistry::Register("Toggle", [](GameObject& go, const json& p, TemplateContext& ctx) {
        auto* t = go.AddComponent<Toggle>();
        ReadSelectable(*t, p, ctx);
        t->SetIsOnWithoutNotify(TJ::Bool(p, "isOn", true, &ctx));
        Link(ctx, t, p, "graphic", &Toggle::SetCheckGraphic);
        return t;
    });
    ComponentRegistry::Register(
        "ScrollRect", [](GameObject& go, const json& p, TemplateContext& ctx) {
            EnsureRectTransform(&go);
            auto* s = go.AddComponent<ScrollRect>();
            s->SetHorizontal(TJ::Bool(p, "horizontal", true, &ctx));
            s->SetVertical(TJ::Bool(p, "vertical", true, &ctx));
            static const char* const kMoves[] = {"Unrestricted", "Elastic", "Clamped"};
            s->SetMovementType(ReadEnum(p, "movementType", kMoves, MovementType::Elastic, ctx));
            s->SetElasticity(TJ::Float(p, "elasticity", 0.1f, &ctx));
            s->SetInertia(TJ::Bool(p, "inertia", true, &ctx));
            s->SetDecelerationRate(TJ::Float(p, "decelerationRate", 0.135f, &ctx));
            s->SetScrollSensitivity(TJ::Float(p, "scrollSensitivity", 60, &ctx));
            Link(ctx, s, p, "content", &ScrollRect::SetContent);
            Link(ctx, s, p, "viewport", &ScrollRect::SetViewport);
            return s;
        });
}

}  // namespace Engine::UI
