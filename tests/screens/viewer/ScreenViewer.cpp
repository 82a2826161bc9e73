// screens-viewer: the game's screen templates as the player sees them in each phase of the game,
// over the 3D scene's background gradient, without the game behind them. For checking layouts by
// eye at any window size:
//
//   screens-viewer --phase menu --window 540x960 --frames 3 --screenshot menu.png
//
// Phases: menu (menu, settings button, coins), settings (the options panel open, sound off),
// about, play (in-game bar at 40 % washed), result (result screen half-way through the
// challenge progress, every button shown). The screens are cloned from their templates onto the
// canvases the screen classes ask for, with a few values filled in as their logic would.

#include <string>
#include <vector>

#include "LocalizationTool/AppLanguage.h"
#include "LocalizationTool/LocalizeManager.h"
#include "engine/log/Log.h"
#include "engine/platform/AppHost.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIHost.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISystem.h"
#include "ui/widgets/WashProgressBar.h"
#include "ui/widgets/WidgetTemplates.h"

using namespace Engine;

namespace {

GameObject* Screen(Scene& scene, const std::string& name, const char* canvas) {
    GameObject* c = scene.Find(std::string("/UIRoot/") + canvas);
    GameObject* go = TemplateStore::Instance().Instantiate("Prefabs/UI/" + name, c->transform());
    if (!go) return nullptr;
    go->SetName(name);
    UI::EnsureRectTransform(go)->StretchToParent();
    return go;
}

GameObject* Child(GameObject* root, const char* path) {
    Transform* t = root ? root->transform()->Find(path) : nullptr;
    if (!t) Log::Error(std::string("screens-viewer: no ") + path);
    return t ? t->gameObject() : nullptr;
}

template <class T>
T* Widget(GameObject* root, const char* path) {
    GameObject* go = Child(root, path);
    return go ? go->GetComponent<T>() : nullptr;
}

void SetText(GameObject* root, const char* path, const std::string& s) {
    if (auto* t = Widget<UI::Text>(root, path)) t->SetText(s);
}

// The settings overlay as InitUI leaves it: each switch's off look shown only while it is off.
void ShowSwitches(GameObject* setting, bool music, bool sound, bool vibrate) {
    const std::pair<const char*, bool> rows[] = {
        {"OptionRoot/Music", music}, {"OptionRoot/Sound", sound}, {"OptionRoot/Vibrate", vibrate}};
    for (auto [path, on] : rows)
        if (auto* t = Widget<UI::Toggle>(setting, path)) {
            t->SetIsOnWithoutNotify(on);
            if (UI::Graphic* off = t->TargetGraphic()) off->gameObject()->SetActive(!on);
        }
}

}  // namespace

int main(int argc, char** argv) {
    AppOptions options;
    options.title = "Screens";
    ParsedArgs args = ParseAppArgs(argc, argv, options);
    if (!args.ok) return 2;
    std::string phase = "menu";
    for (size_t i = 0; i < args.rest.size(); ++i) {
        if (args.rest[i] == "--phase" && i + 1 < args.rest.size()) {
            phase = args.rest[++i];
        } else {
            Log::Error("screens-viewer: unknown argument " + args.rest[i] +
                       " (expected --phase menu|settings|about|play|result)");
            return 2;
        }
    }

    AppHost host;
    if (!host.Open(options)) return 1;
    // The screens' words come from the text table, in the game's language choice (--language is
    // the game's; here WASH_LANGUAGE or the locale decides).
    LocalizationTool::ApplyAppLanguage("");
    LocalizationTool::LocalizeManager::Instance().Initialize();
    Scene scene("Screens");
    Scene::SetActive(&scene);
    RegisterUIWidgets();

    auto* camera = GameObject::Create("Main Camera", nullptr, &scene)->AddComponent<Camera>();
    camera->depth = -1;
    camera->clearFlags = CameraClearFlags::Gradient;
    GameObject* uiRoot = UI::CreateUIRoot(scene);

    std::vector<GameObject*> shown;
    auto show = [&](const std::string& name, const char* canvas) {
        GameObject* go = Screen(scene, name, canvas);
        if (!go) Log::Error("screens-viewer: cannot show " + name);
        shown.push_back(go);
        return go;
    };
    if (phase == "menu" || phase == "settings" || phase == "about") {
        show("MenuUI", "BottomCanvas");
        GameObject* setting = show("SettingUI", "TopCanvas");
        show("CoinUI", "TopCanvas");
        SetText(shown.back(), "Num", "1250");
        ShowSwitches(setting, true, phase != "settings", true);
        if (GameObject* optionRoot = Child(setting, "OptionRoot"))
            optionRoot->SetActive(phase == "settings");
        if (phase == "about") show("AboutUsUI", "TopCanvas");
    } else if (phase == "play") {
        GameObject* bar = show("GameUI", "MiddleCanvas");
        SetText(bar, "LevelName", "Rubber Duck");
        GameObject* setting = show("SettingUI", "TopCanvas");
        if (GameObject* optionRoot = Child(setting, "OptionRoot")) optionRoot->SetActive(false);
        show("CoinUI", "TopCanvas");
        SetText(shown.back(), "Num", "1250");
        WashProgressBar::SetSource([] { return WashProgress{40, 100}; });
    } else if (phase == "result") {
        GameObject* result = show("GameOverUI", "MiddleCanvas");
        show("CoinUI", "TopCanvas");
        SetText(shown.back(), "Num", "1250");
        SetText(result, "CoinNum", "+30");
        if (auto* icon = Widget<UI::Image>(result, "ChaLvIcon/Progress")) {
            icon->SetColor(Color::White());
            icon->SetFillAmount(0.7f);
        }
        SetText(result, "ChaLvIcon/ProgressNum", "70%");
    } else {
        Log::Error("screens-viewer: unknown phase " + phase);
        return 2;
    }
    for (GameObject* go : shown)
        if (!go) return 1;

    UI::UISystem ui(scene);
    UI::UIHost uiHost(host, ui);
    uiHost.SetUICamera(uiRoot->transform()->Find("UICamera")->gameObject()->GetComponent<Camera>());
    return host.Run(scene);
}
