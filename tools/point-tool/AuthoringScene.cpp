/*
 * Assembles the objects for casting points onto a model and fits the casting rectangle to the
 * model's outline. The model hangs under Root, so turning Root turns the model, while the area,
 * camera and light stay put. FitAreaToModel reads the model's current world matrix and must
 * therefore run again after each turn. ParseTurn and DefaultTurns supply the turns as strings of
 * axis letters, which the caller applies one by one.
 */
#include "point-tool/AuthoringScene.h"

#include <algorithm>
#include <limits>

#include "engine/assets/MeshLibrary.h"
#include "engine/log/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "point-tool/CamControl.h"
#include "point-tool/DrawArea.h"
#include "point-tool/DrawPoint.h"
#include "point-tool/LineRenderer.h"

namespace PointTool {

using Engine::GameObject;
using Engine::Vec3;

AuthoringScene BuildAuthoringScene(Engine::Scene& scene,
                                   std::shared_ptr<const Engine::MeshData> model,
                                   const AuthoringSettings& settings) {
    AuthoringScene s;

    // Created detached and owned by the returned struct, while DrawPoint is handed only the bare
    // pointer below. The struct must therefore outlive the tool's use of the marker.
    s.marker = GameObject::CreateDetached("Cube");
    s.marker->SetTag(DrawPoint::kMarkerTag);
    s.marker->AddComponent<Engine::MeshFilter>()->mesh =
        Engine::MeshLibrary::Instance().Get("builtin:cube");
    s.marker->AddComponent<Engine::MeshRenderer>()->material.color = {0.95f, 0.3f, 0.2f, 1};

    s.camera = GameObject::Create("Main Camera", nullptr, &scene);
    s.camera->SetTag("MainCamera");
    // On the grid's side of the model, so the designer sees the faces the rays reach.
    const Vec3 eye{0, 0.6f, -3};
    s.camera->transform()->SetPosition(eye);
    s.camera->transform()->SetRotation(Engine::Quat::LookRotation(Vec3{0, 0, 0} - eye));
    s.camera->AddComponent<Engine::Camera>()->nearClipPlane = 0.05f;

    GameObject* light = GameObject::Create("Light", nullptr, &scene);
    light->transform()->SetEulerAngles({-50, -30, 0});
    light->AddComponent<Engine::Light>();

    s.root = GameObject::Create("Root", nullptr, &scene);
    s.model = GameObject::Create("Model", s.root->transform(), &scene);
    s.model->SetLayer(Engine::Layers::LevelObj);
    s.mesh = model;
    // Without a model the object stays bare: the rays have nothing to hit, and FitAreaToModel
    // returns early and leaves the area as it was created.
    if (model) {
        s.model->AddComponent<Engine::MeshFilter>()->mesh = model;
        s.model->AddComponent<Engine::MeshRenderer>();
        s.model->AddComponent<Engine::MeshCollider>()->SetMesh(model);
    }

    s.area = GameObject::Create("Area", nullptr, &scene);
    s.area->AddComponent<LineRenderer>();
    s.area->AddComponent<DrawArea>();

    GameObject* tool = GameObject::Create("DrawPoint", nullptr, &scene);
    s.drawPoint = tool->AddComponent<DrawPoint>();
    s.drawPoint->distance = settings.distance;
    s.drawPoint->cubeSize = settings.cubeSize;
    s.drawPoint->root = s.root->transform();
    s.drawPoint->cubePrebab = s.marker.get();
    s.drawPoint->areaObj = s.area->transform();

    s.camControl = s.camera->AddComponent<CamControl>();
    s.camControl->drawPoint = s.drawPoint;

    // Comes last because it needs both the model's mesh filter and the area object.
    FitAreaToModel(s, settings.areaMargin);
    return s;
}

void FitAreaToModel(const AuthoringScene& s, float margin) {
    auto* filter = s.model ? s.model->GetComponent<Engine::MeshFilter>() : nullptr;
    if (!filter || !filter->mesh || filter->mesh->positions.empty()) return;
    const Engine::Mat4& m = s.model->transform()->LocalToWorldMatrix();
    // Starting from reversed extremes makes the first vertex set both bounds.
    float lo[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    float hi[2] = {-lo[0], -lo[1]};
    for (Vec3 p : filter->mesh->positions) {
        // Every vertex is transformed, not just the corners of a bounding box, so the outline
        // stays tight after a turn.
        const Vec3 w = m.MultiplyPoint(p);
        lo[0] = std::min(lo[0], w.x);
        lo[1] = std::min(lo[1], w.y);
        hi[0] = std::max(hi[0], w.x);
        hi[1] = std::max(hi[1], w.y);
    }
    Engine::Transform* area = s.area->transform();
    area->SetPosition({(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, 0});
    // The margin counts on both sides: x from -0.5 to 1.5 with a margin of 0.1 gives centre 0.5
    // and width 2.2.
    area->SetLocalScale({hi[0] - lo[0] + 2 * margin, hi[1] - lo[1] + 2 * margin, 1});
}

bool ParseTurn(const std::string& text, std::string& axes) {
    axes.clear();
    // "0" succeeds with empty axes, so the emptiness check after the loop only ever meets an empty
    // text. After a failure, axes may hold the letters read before the bad one.
    if (text == "0") return true;
    for (char c : text) {
        if (c != 'x' && c != 'y' && c != 'z') {
            Engine::Log::Error("point-tool: a turn is a run of x, y and z, or 0; not \"" + text +
                               "\"");
            return false;
        }
        axes += c;
    }
    if (axes.empty()) {
        Engine::Log::Error("point-tool: empty turn (write 0 for none)");
        return false;
    }
    return true;
}

// The entries build on each other, since the batch does not turn the model back between casts: the
// y turns add up to 0, 90, 180, 270 and 360 degrees. Reordering or removing one changes the sides
// that all later casts see.
std::vector<std::string> DefaultTurns() {
    // Each quarter turn is about root's own axis: y brings +X, then +Z, then -X to the grid's side;
    // the fourth y is back home, and three x turns from there show the top.
    return {"0", "y", "y", "y", "yxxx"};
}

}  // namespace PointTool
