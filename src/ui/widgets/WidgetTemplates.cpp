#include "ui/widgets/WidgetTemplates.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/TemplateContext.h"
#include "engine/templates/TemplateJson.h"
#include "engine/ui/UIResources.h"
#include "ui/widgets/Empty4Raycast.h"
#include "ui/widgets/FixCenterOnShow.h"
#include "ui/widgets/Gradient.h"
#include "ui/widgets/TweenNumber.h"
#include "ui/widgets/UIActiveSwitch.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIClickSound.h"
#include "ui/widgets/UIText.h"
#include "ui/widgets/WashProgressBar.h"

namespace {

using nlohmann::json;
namespace TJ = Engine::TemplateJson;
using Engine::TemplateContext;

template <class E, size_t N>
E ReadEnum(const json& p, const char* key, const char* const (&names)[N], E def,
           TemplateContext& ctx) {
    if (!p.contains(key)) return def;
    const std::string s = TJ::String(p, key, "", &ctx);
    for (size_t i = 0; i < N; ++i)
        if (s == names[i]) return static_cast<E>(i);
    ctx.Error("property \"" + std::string(key) + "\": unknown value \"" + s +
              "\"; using the default");
    return def;
}

// A reference to a component on another object of the template, set once the tree exists.
template <class C, class T>
void Link(TemplateContext& ctx, C* comp, const json& p, const char* key, void (C::*set)(T*)) {
    if (!p.contains(key)) return;
    const std::string path = TJ::String(p, key, "", &ctx);
    ctx.AfterBuild(
        [ref = Engine::Ref<C>(comp), path, set, key = std::string(key)](TemplateContext& c) {
            C* target = ref.Get();
            Engine::GameObject* go = target ? c.FindObject(path) : nullptr;
            if (!go) return;
            T* t = go->GetComponent<T>();
            if (!t) {
                c.Error("\"" + key + "\": object \"" + path + "\" has no such component");
                return;
            }
            (target->*set)(t);
        });
}

void ReadGraphic(Engine::UI::Graphic& g, const json& p, TemplateContext& ctx) {
    g.SetColor(TJ::ReadColor(p, "color", g.GetColor(), &ctx));
    g.SetRaycastTarget(TJ::Bool(p, "raycastTarget", g.RaycastTarget(), &ctx));
}

Engine::Component* ReadUIButton(Engine::GameObject& go, const json& p, TemplateContext& ctx) {
    using namespace Engine::UI;
    auto* b = go.AddComponent<UIButton>();
    b->SetInteractable(TJ::Bool(p, "interactable", true, &ctx));
    static const char* const kTransitions[] = {"None", "ColorTint"};
    b->SetTransition(ReadEnum(p, "transition", kTransitions, Transition::ColorTint, ctx));
    if (auto it = p.find("colors"); it != p.end() && it->is_object()) {
        ColorBlock c = b->Colors();
        c.normalColor = TJ::ReadColor(*it, "normal", c.normalColor, &ctx);
        c.highlightedColor = TJ::ReadColor(*it, "highlighted", c.highlightedColor, &ctx);
        c.pressedColor = TJ::ReadColor(*it, "pressed", c.pressedColor, &ctx);
        c.disabledColor = TJ::ReadColor(*it, "disabled", c.disabledColor, &ctx);
        c.colorMultiplier = TJ::Float(*it, "multiplier", c.colorMultiplier, &ctx);
        b->SetColors(c);
    }
    Link(ctx, static_cast<Selectable*>(b), p, "targetGraphic", &Selectable::SetTargetGraphic);
    b->SetCDTimer(TJ::Float(p, "cdTimer", UIButton::kDefaultCDTimer, &ctx));
    const std::string sound = TJ::String(p, "btnSound", "", &ctx);
    if (!sound.empty()) b->SetBtnSound(sound, true);
    return b;
}

Engine::Component* ReadUIText(Engine::GameObject& go, const json& p, TemplateContext& ctx) {
    using namespace Engine::UI;
    EnsureRectTransform(&go);
    auto* t = go.AddComponent<UIText>();
    ReadGraphic(*t, p, ctx);
    const std::string fontPath = TJ::String(p, "font", "Fonts/DejaVuSans", &ctx);
    if (auto f = UIResources::Instance().LoadFont(fontPath))
        t->SetFont(f);
    else
        ctx.Error("UIText: font \"" + fontPath + "\" cannot be loaded");
    t->SetText(TJ::String(p, "text", "", &ctx));
    t->SetFontSize(TJ::Int(p, "fontSize", 40, &ctx));
    static const char* const kAnchors[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                           "MiddleLeft", "MiddleCenter", "MiddleRight",
                                           "LowerLeft",  "LowerCenter",  "LowerRight"};
    static const char* const kH[] = {"Wrap", "Overflow"};
    static const char* const kV[] = {"Truncate", "Overflow"};
    t->SetAlignment(ReadEnum(p, "alignment", kAnchors, TextAnchor::UpperLeft, ctx));
    t->SetHorizontalOverflow(ReadEnum(p, "horizontalOverflow", kH, HorizontalWrapMode::Wrap, ctx));
    t->SetVerticalOverflow(ReadEnum(p, "verticalOverflow", kV, VerticalWrapMode::Truncate, ctx));
    t->SetLineSpacing(TJ::Float(p, "lineSpacing", 1, &ctx));
    if (TJ::Bool(p, "bestFit", false, &ctx))
        t->SetBestFit(true, TJ::Int(p, "minSize", 10, &ctx), TJ::Int(p, "maxSize", 40, &ctx));
    t->colorGray = TJ::ReadColor(p, "colorGray", t->colorGray, &ctx);
    return t;
}

}  // namespace

void RegisterUIWidgets() {
    using Engine::ComponentRegistry;
    using Engine::GameObject;
    ComponentRegistry::Register("UIButton", ReadUIButton);
    ComponentRegistry::Register("UIText", ReadUIText);
    ComponentRegistry::Register("UIClickSound", [](GameObject& go, const json&, TemplateContext&) {
        return go.AddComponent<UIClickSound>();
    });
    ComponentRegistry::Register("Empty4Raycast",
                                [](GameObject& go, const json& p, TemplateContext& ctx) {
                                    Engine::UI::EnsureRectTransform(&go);
                                    auto* e = go.AddComponent<Empty4Raycast>();
                                    ReadGraphic(*e, p, ctx);
                                    return e;
                                });
    ComponentRegistry::Register(
        "Gradient", [](GameObject& go, const json& p, TemplateContext& ctx) {
            auto* g = go.AddComponent<Gradient>();
            g->topColor = TJ::ReadColor(p, "topColor", g->topColor, &ctx);
            g->bottomColor = TJ::ReadColor(p, "bottomColor", g->bottomColor, &ctx);
            return g;
        });
    ComponentRegistry::Register("TweenNumber", [](GameObject& go, const json&, TemplateContext&) {
        return go.AddComponent<TweenNumber>();
    });
    ComponentRegistry::Register("FixCenterOnShow",
                                [](GameObject& go, const json&, TemplateContext&) {
                                    return go.AddComponent<FixCenterOnShow>();
                                });
    ComponentRegistry::Register(
        "UIActiveSwitch", [](GameObject& go, const json& p, TemplateContext& ctx) {
            auto* s = go.AddComponent<UIActiveSwitch>();
            static const char* const kModes[] = {"Toggle", "Show", "Hide"};
            s->mode = ReadEnum(p, "mode", kModes, UIActiveSwitch::Mode::Toggle, ctx);
            if (p.contains("target")) {
                const std::string path = TJ::String(p, "target", "", &ctx);
                ctx.AfterBuild([ref = Engine::Ref<UIActiveSwitch>(s), path](TemplateContext& c) {
                    if (ref) ref->SetTarget(c.FindObject(path));
                });
            }
            return s;
        });
    ComponentRegistry::Register("WashProgressBar",
                                [](GameObject& go, const json& p, TemplateContext& ctx) {
                                    auto* bar = go.AddComponent<WashProgressBar>();
                                    Link(ctx, bar, p, "fill", &WashProgressBar::SetFill);
                                    Link(ctx, bar, p, "label", &WashProgressBar::SetLabel);
                                    return bar;
                                });
}
