// The UI gallery: a screen per canvas (bottom, middle, top) built from the templates
// "UI/GalleryBottom", "UI/GalleryMiddle" and "UI/GalleryTop", with a spinning cube shown through
// a render texture, over the 3D scene's gradient. Clicks on the buttons, the switch and the list
// rows change what the screens show, so a scripted --click can be checked on a screenshot.

#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Primitives.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedClick.h"
#include "engine/log/Log.h"
#include "engine/platform/AppHost.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateStore.h"
#include "engine/time/GameClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIHost.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISystem.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

// The path is relative to `root`. A null root, a missing child and a missing component all end in
// the same logged error and a null result, so callers test the pointer before use.
template <class T>
T* Find(GameObject* root, const std::string& path) {
    Transform* t = root ? root->transform()->Find(path) : nullptr;
    T* c = t ? t->gameObject()->GetComponent<T>() : nullptr;
    if (!c) Log::Error("ui-gallery: no widget at " + path);
    return c;
}

// Looks the canvas up by its scene path, so CreateUIRoot must have run first. A template that
// can't be instantiated gives null, which main turns into exit code 1.
GameObject* Screen(Scene& scene, const char* canvas, const char* templ) {
    GameObject* c = scene.Find(std::string("/UIRoot/") + canvas);
    GameObject* go =
        TemplateStore::Instance().Instantiate(std::string("UI/") + templ, c->transform());
    if (go) go->SetName(templ);
    return go;
}

// The spinning cube seen by an off-screen camera, as a skin preview is.
std::shared_ptr<RenderTexture> MakePreview(Scene& scene, Transform*& spinner) {
    auto rt = RenderTexture::Create(256, 256, 16);
    GameObject* root = GameObject::Create("Preview", nullptr, &scene);
    // Only the root is moved; the camera and cube are placed relative to it, so the camera ends up
    // at (100, 0.6, 2.6).
    root->transform()->SetPosition({100, 0, 0});
    GameObject* cam = GameObject::Create("PreviewCamera", root->transform());
    cam->transform()->SetLocalPosition({0, 0.6f, 2.6f});
    // Tilts the view down to the cube: from 0.6 up and 2.6 back, its centre lies about 13 degrees
    // below the horizontal.
    cam->transform()->SetLocalEulerAngles({-12, 0, 0});
    auto* camera = cam->AddComponent<Camera>();
    camera->depth = -2;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = {0.85f, 0.93f, 1, 1};
    // This camera draws only the SkinView layer and the main camera leaves that layer out, so the
    // cube shows in the texture and not in the 3D scene. Both masks and the cube's layer have to
    // change together.
    camera->cullingMask = Layers::MaskOf(Layers::SkinView);
    camera->SetTargetTexture(rt);
    GameObject* cube = GameObject::Create("Cube", root->transform());
    cube->SetLayer(Layers::SkinView);
    cube->AddComponent<MeshFilter>()->mesh =
        std::make_shared<MeshData>(Primitives::Cube(1.0f, {1.0f, 0.55f, 0.2f, 1}));
    cube->AddComponent<MeshRenderer>();
    spinner = cube->transform();
    return rt;
}

}  // namespace

int main(int argc, char** argv) {
    AppOptions options;
    options.title = "UI Gallery";
    ParsedArgs args = ParseAppArgs(argc, argv, options);
    if (!args.ok) return 2;
    std::vector<ScriptedClick> clicks;
    // A valid "--click 100,200@30" uses two entries, hence the extra step of `i` below. A missing
    // or unparsable value falls into the error branch, which names only the option.
    for (size_t i = 0; i < args.rest.size(); ++i) {
        std::optional<ScriptedClick> c;
        if (args.rest[i] == "--click" && i + 1 < args.rest.size() &&
            (c = ParseScriptedClick(args.rest[i + 1]))) {
            clicks.push_back(*c);
            ++i;
        } else {
            Log::Error("ui-gallery: unknown argument " + args.rest[i] +
                       " (expected --click X,Y@FRAME)");
            return 2;
        }
    }

    AppHost host;
    if (!host.Open(options)) return 1;
    Scene scene("UIGallery");
    Scene::SetActive(&scene);

    GameObject* mainCam = GameObject::Create("Main Camera", nullptr, &scene);
    auto* camera = mainCam->AddComponent<Camera>();
    camera->depth = -1;
    camera->clearFlags = CameraClearFlags::Gradient;
    camera->cullingMask =
        Layers::Everything & ~Layers::MaskOf(Layers::UI) & ~Layers::MaskOf(Layers::SkinView);
    GameObject* light = GameObject::Create("Light", nullptr, &scene);
    light->transform()->SetLocalEulerAngles({-45, -30, 0});
    light->AddComponent<Light>();
    Transform* spinner = nullptr;
    // Held here until main returns, so the texture outlives the frame loop.
    auto preview = MakePreview(scene, spinner);

    GameObject* uiRoot = CreateUIRoot(scene);
    GameObject* bottom = Screen(scene, "BottomCanvas", "GalleryBottom");
    GameObject* middle = Screen(scene, "MiddleCanvas", "GalleryMiddle");
    GameObject* top = Screen(scene, "TopCanvas", "GalleryTop");
    // The lookups below rely on this check: `bottom` is dereferenced directly for the knob.
    if (!bottom || !middle || !top) return 1;

    // Declared after the host and the scene, so that the UI objects referring to them are
    // destroyed first.
    UISystem ui(scene);
    UIHost uiHost(host, ui);
    uiHost.SetUICamera(uiRoot->transform()->Find("UICamera")->gameObject()->GetComponent<Camera>());

    // Widgets and what clicking them does.
    if (auto* raw = Find<RawImage>(bottom, "Dials/PreviewFrame/Preview")) {
        raw->SetTexture(preview->ColorTexture());
        raw->SetBottomUp(true);
    }
    // Any of these may be null after a logged error; the handlers check, so the gallery still runs
    // without that widget.
    Text* coins = Find<Text>(top, "Coins/Num");
    Text* toast = Find<Text>(top, "Toast/Label");
    Text* playLabel = Find<Text>(bottom, "Buttons/Play/Label");
    // Switches on the label's parent, so the whole toast appears. Nothing here hides it again; the
    // next message replaces the text.
    auto showToast = [toast](const std::string& s) {
        if (!toast) return;
        toast->SetText(s);
        toast->transform()->Parent()->gameObject()->SetActive(true);
    };
    // The click handler holds these by reference, which works because they live until Run returns.
    // The coin label keeps the template's text until the first click, which writes 1260 and "x1".
    int coinCount = 1250, plays = 0;
    if (auto* play = Find<Button>(bottom, "Buttons/Play"))
        play->onClick.AddListener([&, playLabel] {
            ++plays;
            coinCount += 10;
            if (coins) coins->SetText(std::to_string(coinCount));
            if (playLabel) playLabel->SetText("x" + std::to_string(plays));
            showToast("Play clicked: +10 coins");
        });
    if (auto* shop = Find<Button>(bottom, "Buttons/Shop"))
        shop->onClick.AddListener([&] { showToast("Shop opened"); });
    // The toast appears only if this button's onClick fires, so a screenshot tells whether a click
    // got through.
    if (auto* lockBtn = Find<Button>(bottom, "Buttons/Locked"))
        lockBtn->onClick.AddListener([&] { showToast("Locked cannot click"); });
    // Looked up without Find, so a missing knob is not logged and the switch works without moving
    // it.
    RectTransform* knob = nullptr;
    if (Transform* k = bottom->transform()->Find("Music/Switch/Knob"))
        knob = k->gameObject()->GetComponent<RectTransform>();
    if (auto* music = Find<Toggle>(bottom, "Music/Switch")) {
        // Captures `knob` by value, and the listener below copies `place` itself, because this
        // local is gone once the if block ends.
        auto place = [knob](bool on) {
            if (knob) knob->SetAnchoredPosition({on ? 128.0f : 48.0f, 0});
        };
        // Puts the knob where the initial state needs it, before any change is reported.
        place(music->IsOn());
        music->onValueChanged.AddListener([&, place](bool on) {
            place(on);
            showToast(on ? "Music on" : "Music off");
        });
    }
    // Rows are named Row00 to Row11 but shown from 1, so Row00 reports "Level 1". Each listener
    // copies `i`, as the loop is over by the time of a click.
    for (int i = 0; i < 12; ++i) {
        char path[64];
        std::snprintf(path, sizeof path, "Scroll View/Viewport/Content/Row%02d", i);
        if (auto* row = Find<Button>(middle, path))
            row->onClick.AddListener([&, i] { showToast("Level " + std::to_string(i + 1)); });
    }

    // Scripted clicks, through the same input path as a finger.
    for (const ScriptedClick& c : clicks)
        QueueScriptedClick(Input::Instance(), c, static_cast<float>(host.DrawableHeight()));
    // The angle comes from the clock's total time, not from a per-frame step, so the pose at a
    // given time doesn't depend on frame rate: 40 degrees a second, a full turn in 9 seconds.
    host.AddFrameHook(FramePhase::AfterComponents, [spinner] {
        if (spinner) spinner->SetLocalEulerAngles({20, GameClock::Time() * 40, 0});
    });
    return host.Run(scene);
}
