/*
 * Turns template JSON into widget components. RegisterUIWidgets stores one reader per type name in
 * the component registry; a reader adds its component to the object being built, fills it from the
 * JSON properties and returns it. Most fallbacks for missing properties come from the widget
 * classes themselves, so a default changed there changes here too. A reference to another object
 * is given as a path, and UIActiveSwitch resolves its path only after the build.
 */
#include "ui/widgets/WidgetTemplates.h"

#include <string>

#include "LocalizationTool/TemplateLayouts.h"
#include "economy/SkinLogic/FixCenterOnShow.h"
#include "engine/scene/GameObject.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/TemplateContext.h"
#include "engine/templates/TemplateJson.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITemplateReaders.h"
#include "ui/dynamic/DynamicTemplates.h"
#include "ui/widgets/Empty4Raycast.h"
#include "ui/widgets/Gradient.h"
#include "ui/widgets/GuideArrow.h"
#include "ui/widgets/Localizer.h"
#include "ui/widgets/SpinningRays.h"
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

using Engine::UI::Link;
using Engine::UI::ReadEnum;

Engine::Component* ReadUIButton(Engine::GameObject& go, const json& p, TemplateContext& ctx) {
    using namespace Engine::UI;
    auto* b = go.AddComponent<UIButton>();
    ReadSelectableProperties(*b, p, ctx);
    // Goes through the setter because the value also decides whether the cool-down handler is
    // attached: a missing key gives 0.5 and attaches it, while 0 detaches it.
    b->SetCDTimer(TJ::Float(p, "cdTimer", UIButton::kDefaultCDTimer, &ctx));
    const std::string sound = TJ::String(p, "btnSound", "", &ctx);
    // With no sound named, the stored name stays empty, which UIButton treats as "btn1".
    if (!sound.empty()) b->SetBtnSound(sound, true);
    return b;
}

Engine::Component* ReadUIText(Engine::GameObject& go, const json& p, TemplateContext& ctx) {
    using namespace Engine::UI;
    EnsureRectTransform(&go);
    auto* t = go.AddComponent<UIText>();
    ReadTextProperties(*t, p, ctx, "UIText");
    // The component's current value is the fallback, so a template without the key keeps the
    // half-bright opaque gray.
    t->colorGray = TJ::ReadColor(p, "colorGray", t->colorGray, &ctx);
    return t;
}

}  // namespace

void RegisterUIWidgets() {
    using Engine::ComponentRegistry;
    using Engine::GameObject;
    RegisterUIDynamic();
    ComponentRegistry::Register("UIButton", ReadUIButton);
    ComponentRegistry::Register("UIText", ReadUIText);
    // The lambda spells out its return type because one path returns nullptr and the other a
    // Localizer pointer, from which no common type can be deduced.
    ComponentRegistry::Register(
        "Localizer", [](GameObject& go, const json& p, TemplateContext& ctx) -> Engine::Component* {
            std::string error;
            // The key is checked first because operator[] on a const json must not be used with a
            // missing key. A missing key leaves error empty, which is how the message below tells
            // it from a layout that failed to parse.
            auto item =
                p.contains("localizeItem")
                    ? LocalizationTool::TemplateLayouts::ReadLocalizeItem(p["localizeItem"], error)
                    : std::nullopt;
            if (!item) {
                ctx.Error("Localizer: " +
                          (error.empty() ? std::string("no \"localizeItem\"") : error));
                return nullptr;
            }
            // Added only once the layout has parsed, so a failed read leaves no empty Localizer on
            // the object.
            auto* localizer = go.AddComponent<Localizer>();
            localizer->localizeItem = std::move(*item);
            return localizer;
        });
    ComponentRegistry::Register("UIClickSound", [](GameObject& go, const json&, TemplateContext&) {
        return go.AddComponent<UIClickSound>();
    });
    ComponentRegistry::Register("Empty4Raycast",
                                [](GameObject& go, const json& p, TemplateContext& ctx) {
                                    Engine::UI::EnsureRectTransform(&go);
                                    auto* e = go.AddComponent<Empty4Raycast>();
                                    Engine::UI::ReadGraphicProperties(*e, p, ctx);
                                    return e;
                                });
    ComponentRegistry::Register(
        "Gradient", [](GameObject& go, const json& p, TemplateContext& ctx) {
            auto* g = go.AddComponent<Gradient>();
            // Each colour falls back on its own: a template that gives only "topColor" still fades
            // to black at the bottom.
            g->topColor = TJ::ReadColor(p, "topColor", g->topColor, &ctx);
            g->bottomColor = TJ::ReadColor(p, "bottomColor", g->bottomColor, &ctx);
            return g;
        });
    ComponentRegistry::Register(
        "SpinningRays", [](GameObject& go, const json& p, TemplateContext& ctx) {
            auto* r = go.AddComponent<SpinningRays>();
            // Positive values turn counter-clockwise; at the default 30 degrees per second a full
            // turn takes 12 seconds.
            r->degreesPerSecond = TJ::Float(p, "degreesPerSecond", r->degreesPerSecond, &ctx);
            // The default of 0 means no breathing: the rays turn at constant size.
            r->pulse = TJ::Float(p, "pulse", r->pulse, &ctx);
            r->pulseSeconds = TJ::Float(p, "pulseSeconds", r->pulseSeconds, &ctx);
            return r;
        });
    // Reads no properties; counting starts from code through TweenTo.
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
            // The names stand in the order of the Mode values, so "Hide" at index 2 pairs with
            // Mode::Hide. Keep both lists in step when adding a mode.
            static const char* const kModes[] = {"Toggle", "Show", "Hide"};
            s->mode = ReadEnum(p, "mode", kModes, UIActiveSwitch::Mode::Toggle, ctx);
            if (p.contains("target")) {
                const std::string path = TJ::String(p, "target", "", &ctx);
                // The target may be an object that is not built yet, so the lookup waits until the
                // build is done. The lambda copies the path, since the local string is gone by
                // then, and holds the switch through a Ref, so a switch destroyed in the meantime
                // is skipped.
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
                                    // SetLabel also resets the remembered percentage to -1, so the
                                    // next refresh writes the text even if the number has not
                                    // changed.
                                    Link(ctx, bar, p, "label", &WashProgressBar::SetLabel);
                                    return bar;
                                });
    ComponentRegistry::Register("GuideArrow",
                                [](GameObject& go, const json& p, TemplateContext& ctx) {
                                    auto* arrow = go.AddComponent<GuideArrow>();
                                    // The left mark pulses for a negative side and the right one
                                    // for a positive side. GuideArrow skips a mark that is null,
                                    // so a template may leave one out.
                                    Link(ctx, arrow, p, "left", &GuideArrow::SetLeft);
                                    Link(ctx, arrow, p, "right", &GuideArrow::SetRight);
                                    return arrow;
                                });
}
