// engine-demo: loads the template "Demo/EngineDemo" (camera, light, a model on an animated
// turntable, a particle fountain) and
// shows it. Besides the common window flags:
//   --template PATH   another template to show
//   --model PATH      mesh resource for the model (default: the template's)
//   --autoplay        a scripted drag pushes the model round (input path check)
//   --log-touch       logs the first touch's down and up positions (checking input by hand)

#include <string>

#include "DemoComponents.h"
#include "engine/assets/MeshLibrary.h"
#include "engine/assets/Primitives.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/AppHost.h"
#include "engine/platform/DataDir.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateStore.h"

using namespace Engine;

int main(int argc, char** argv) {
    ApplyDataDirArgs(argc, argv);
    AppOptions options;
    options.title = "Engine Demo";
    ParsedArgs args = ParseAppArgs(argc, argv, options);
    if (!args.ok) return 2;
    std::string templatePath = "Demo/EngineDemo", modelPath;
    bool autoplay = false, logTouch = false;
    for (size_t i = 0; i < args.rest.size(); ++i) {
        const std::string& a = args.rest[i];
        if (a == "--template" && i + 1 < args.rest.size())
            templatePath = args.rest[++i];
        else if (a == "--model" && i + 1 < args.rest.size())
            modelPath = args.rest[++i];
        else if (a == "--autoplay")
            autoplay = true;
        else if (a == "--log-touch")
            logTouch = true;
        else if (a.starts_with("--data-dir")) {
            if (a == "--data-dir") ++i;
        } else {
            Log::Error("engine-demo: unknown argument " + a);
            return 2;
        }
    }

    AppHost host;
    if (!host.Open(options)) return 1;
    Scene scene("EngineDemo");
    Scene::SetActive(&scene);
    EngineDemo::RegisterDemoComponents();
    Renderer::Instance().SetBackgroundGradient(Color(0.36f, 0.62f, 0.93f), Color(0.93f, 0.96f, 1));

    GameObject* root = TemplateStore::Instance().Instantiate(templatePath);
    if (!root) return 1;
    // The model comes from generated content; without it the demo still shows something.
    if (Transform* model = root->transform()->Find("Turntable/Model")) {
        auto* filter = model->gameObject()->GetComponent<MeshFilter>();
        if (filter && !modelPath.empty()) filter->mesh = MeshLibrary::Instance().Get(modelPath);
        if (filter && !filter->mesh) {
            Log::Warning(
                "engine-demo: model mesh missing (build the content target); using a sphere");
            filter->mesh = std::make_shared<MeshData>(
                Primitives::Sphere(0.8f, 32, 20, Color(0.9f, 0.5f, 0.2f)));
        }
    }
    if (autoplay) {
        const float w = static_cast<float>(host.DrawableWidth());
        const float h = static_cast<float>(host.DrawableHeight());
        Input::Instance().QueueDrag(10, {w * 0.3f, h * 0.4f}, {w * 0.8f, h * 0.45f}, 40);
    }
    if (logTouch) {
        host.AddFrameHook(FramePhase::FrameStart, [] {
            const Input& in = Input::Instance();
            auto text = [&](const char* what) {
                return std::string("touch ") + what + " " + std::to_string(int(in.Position().x)) +
                       "," + std::to_string(int(in.Position().y));
            };
            if (in.IsDown()) Log::Info(text("down"));
            if (in.IsUp()) Log::Info(text("up"));
            if (in.BackKeyDown()) Log::Info("back key");
        });
    }
    return host.Run(scene);
}
