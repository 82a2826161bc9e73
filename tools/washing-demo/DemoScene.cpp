/*
 * Assembles the washing scene and follows its progress through two callbacks. Build sets up view
 * and light, lets BuildModel supply the model and the name of its point list, and then asks the
 * FluxHandler to load that list. OnLoadComplete takes the piece count and switches to play, after
 * which each OnDirtClean call raises the released count that ShowCount displays. The model has to
 * stand before loading starts, and the sphere even before its list exists, since that list is made
 * by casting rays at it.
 */
#include "DemoScene.h"

#include <unistd.h>

#include <fstream>
#include <limits>
#include <system_error>

#include "DragWasher.h"
#include "SphereList.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIResources.h"
#include "engine/ui/UIRoot.h"
#include "levels/ModelRotate.h"
#include "washing/flux/FluxHandler.h"

namespace WashingDemo {

using GameLogic::Flux::EFluxState;
using GameLogic::Flux::FluxHandler;

namespace {

// Names both the scratch file and the list the controller loads, so the two match.
constexpr const char* kSphereList = "WashingDemoSphere";

// The world-space bounding box of a model's meshes; false when it has none.
bool ModelBounds(Engine::Transform* root, Engine::Vec3& lo, Engine::Vec3& hi) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    lo = {inf, inf, inf};
    hi = {-inf, -inf, -inf};
    bool any = false;
    // A lambda cannot name itself, so it receives itself as the first argument in order to
    // recurse.
    auto visit = [&](auto&& self, Engine::Transform* t) -> void {
        if (auto* filter = t->gameObject()->GetComponent<Engine::MeshFilter>();
            filter && filter->mesh) {
            for (const Engine::Vec3& p : filter->mesh->positions) {
                const Engine::Vec3 w = t->TransformPoint(p);
                lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
                hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
                any = true;
            }
        }
        for (size_t i = 0; i < t->ChildCount(); ++i) self(self, t->GetChild(i));
    };
    visit(visit, root);
    return any;
}

}  // namespace

ScratchResources::ScratchResources() {
    std::error_code ec;
    // Only the path is fixed here; WriteText creates the folder. The process id keeps runs side by
    // side apart.
    _root = std::filesystem::temp_directory_path(ec) /
            ("washing-demo-" + std::to_string(static_cast<long>(::getpid())));
}

ScratchResources::~ScratchResources() {
    std::error_code ec;
    std::filesystem::remove_all(_root, ec);
}

bool ScratchResources::WriteText(const std::string& path, const std::string& text) {
    const std::filesystem::path file = _root / (path + ".txt");
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary);
    out << text;
    // Closing flushes the buffer, so a write that fails late, on a full disk for instance, shows
    // in the stream state tested next.
    out.close();
    if (ec || !out) {
        Engine::Log::Error("washing-demo: cannot write " + file.string());
        return false;
    }
    // Below every packaged root (mounted first by the demo): a packaged resource of the same
    // name would win.
    return Engine::ResourceStore::Instance().Mount(_root);
}

bool DemoScene::Build(Engine::Scene& scene, const DemoOptions& options) {
    // The game's view of the model: camera and light as in the start scene.
    Engine::GameObject* camObj = Engine::GameObject::Create("Main Camera", nullptr, &scene);
    camObj->SetTag("MainCamera");
    camObj->transform()->SetLocalPosition({0, 3.5f, 6.4f});
    camObj->transform()->SetLocalEulerAngles({-30, 0, 0});
    auto* camera = camObj->AddComponent<Engine::Camera>();
    camera->depth = -1;
    camera->clearFlags = Engine::CameraClearFlags::Gradient;
    camera->fieldOfView = 42;
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 100;
    // The counter's UI layer is not in this mask, so this camera does not draw it.
    camera->cullingMask = Engine::Layers::MaskOf(Engine::Layers::Default) |
                          Engine::Layers::MaskOf(Engine::Layers::LevelObj);

    Engine::GameObject* lightObj = Engine::GameObject::Create("Directional Light", nullptr, &scene);
    lightObj->transform()->SetLocalEulerAngles({-48, -32, 0});
    auto* light = lightObj->AddComponent<Engine::Light>();
    light->color = {1, 0.97f, 0.92f, 1};
    light->intensity = 0.9f;
    light->ambient = {0.45f, 0.47f, 0.52f, 1};

    Engine::GameObject* modelRoot = Engine::GameObject::Create("ModelRoot", nullptr, &scene);
    _rotate = modelRoot->AddComponent<ModelRotate>();
    std::string listName;
    if (!BuildModel(modelRoot->transform(), options, listName)) return false;
    // Without meshes the bounds would stay at plus and minus infinity, so both are reset to the
    // default vector. The box is measured once and does not follow the model's turning.
    if (!ModelBounds(modelRoot->transform(), _boundsMin, _boundsMax)) _boundsMin = _boundsMax = {};

    Engine::GameObject* main = Engine::GameObject::Create("Main", nullptr, &scene);
    FluxHandler* flux = main->AddComponent<FluxHandler>();
    flux->Initialize();
    if (!flux->Controller().IsInitialized()) return false;  // logged
    _washer = main->AddComponent<DragWasher>();
    _washer->SetModel(_rotate);

    if (options.counter) BuildCounter(scene);

    // As a level control loads its level: the empty dirt name, the level's list, then Load.
    flux->SetOnLoadComplete(Extend::Event::Callback<int>::FromFunctor(
        [this](int count) { OnLoadComplete(count); }, "OnLoadComplete"));
    flux->SetDirtObj("");
    flux->SetConfig(listName);
    // Callback, dirt name and list are set before this switch, so they are in place when loading
    // begins. The callbacks capture this, so the DemoScene must stay alive and in place while they
    // can fire.
    flux->SetState(EFluxState::Load);
    // Reads "0 / 0" until the pieces are counted.
    ShowCount();
    return true;
}

bool DemoScene::BuildModel(Engine::Transform* root, const DemoOptions& options,
                           std::string& listName) {
    if (!options.level.empty()) {
        Engine::GameObject* model =
            Engine::TemplateStore::Instance().Instantiate("Prefabs/Level/" + options.level, root);
        if (!model) return false;  // the template store logged the missing template
        model->SetName("Model");
        listName = options.list.empty() ? options.level : options.list;
        return true;
    }
    SphereModel sphere;
    CreateSphereModel(root, sphere);
    // The rays need the collider that CreateSphereModel has just added.
    const std::string list = CastSphereList(sphere, options.spherePoints);
    if (list.empty()) {
        Engine::Log::Error("washing-demo: no ray hit the sphere");
        return false;
    }
    listName = kSphereList;
    // The list must be mounted before Build asks for it by name; a failure here ends Build.
    return _scratch.WriteText(std::string("LvConfig/") + kSphereList, list);
}

void DemoScene::BuildCounter(Engine::Scene& scene) {
    Engine::GameObject* uiRoot = Engine::UI::CreateUIRoot(scene);
    Engine::Transform* canvas = uiRoot->transform()->Find("TopCanvas");
    // Without the canvas _counter stays null, and ShowCount then does nothing.
    if (!canvas) return;
    Engine::GameObject* go = Engine::GameObject::Create("Counter", canvas);
    go->SetLayer(Engine::Layers::UI);
    auto* rect = go->AddComponent<Engine::UI::RectTransform>();
    // Anchored to the whole top edge with the pivot at its own top: the width follows the canvas,
    // and the 140 units of height start 60 below the edge and end at 200.
    rect->SetAnchors({0, 1}, {1, 1});
    rect->SetPivot({0.5f, 1});
    rect->SetSizeDelta({0, 140});
    rect->SetAnchoredPosition({0, -60});
    _counter = go->AddComponent<Engine::UI::Text>();
    _counter->SetFont(Engine::UI::UIResources::Instance().LoadFont("Fonts/DejaVuSans-Bold"));
    _counter->SetFontSize(80);
    _counter->SetAlignment(Engine::UI::TextAnchor::MiddleCenter);
    _counter->SetColor({0.12f, 0.23f, 0.42f, 1});
    // Drags that start on the counter still wash.
    _counter->SetRaycastTarget(false);
}

void DemoScene::OnLoadComplete(int count) {
    FluxHandler* flux = FluxHandler::Instance();
    if (!flux) return;
    _total = count;
    _released = 0;
    _loaded = true;
    // Dropped after one use, so a later load cannot reset the counts through it.
    flux->SetOnLoadComplete({});
    // Registered before the switch to Play, so a piece released right away is counted.
    flux->SetOnDirtClean(
        Extend::Event::Callback<>::FromFunctor([this] { OnDirtClean(); }, "OnDirtClean"));
    flux->SetState(EFluxState::Play);
    if (_rotate) _rotate->SetState(EModelState::Rotate);
    Engine::Log::Info("washing-demo: " + std::to_string(count) + " pieces in place");
    ShowCount();
}

void DemoScene::OnDirtClean() {
    ++_released;
    ShowCount();
}

void DemoScene::ShowCount() {
    if (_counter) _counter->SetText(std::to_string(_released) + " / " + std::to_string(_total));
}

bool DemoScene::ModelScreenRect(Engine::Vec2& min, Engine::Vec2& max) const {
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) return false;
    constexpr float inf = std::numeric_limits<float>::infinity();
    min = {inf, inf};
    max = {-inf, -inf};
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of corner choose minimum or maximum per axis: 5 is binary 101 and takes
        // the largest x, the smallest y and the largest z.
        const Engine::Vec3 p{corner & 1 ? _boundsMax.x : _boundsMin.x,
                             corner & 2 ? _boundsMax.y : _boundsMin.y,
                             corner & 4 ? _boundsMax.z : _boundsMin.z};
        // The rectangle bounds the projected box as long as the corners lie in front of the
        // camera.
        const Engine::Vec3 s = camera->WorldToScreenPoint(p);
        min = {std::min(min.x, s.x), std::min(min.y, s.y)};
        max = {std::max(max.x, s.x), std::max(max.y, s.y)};
    }
    return true;
}

}  // namespace WashingDemo
