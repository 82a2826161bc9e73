#pragma once
// The authoring scene the tool works in, built in code: the model under "Root" (on layer
// "LevelObj", with a mesh collider the grid rays hit), the grid rectangle "Area" with DrawArea,
// "DrawPoint", the main camera with CamControl, and a light. The same scene serves the window
// and the batch mode, so both cast exactly the same rays.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/MeshData.h"
#include "engine/math/Math.h"

namespace Engine {
class GameObject;
class Scene;
class Transform;
}  // namespace Engine
class DrawPoint;
class CamControl;

namespace PointTool {

struct AuthoringSettings {
    float distance = 0.05f;
    float cubeSize = 0.06f;
    // Margin around the model's outline when the area is fitted to it, scene units.
    float areaMargin = 0.1f;
};

struct AuthoringScene {
    Engine::GameObject* root = nullptr;
    Engine::GameObject* model = nullptr;
    std::shared_ptr<const Engine::MeshData> mesh;  // the model's mesh (null: none)
    Engine::GameObject* area = nullptr;
    Engine::GameObject* camera = nullptr;
    DrawPoint* drawPoint = nullptr;
    CamControl* camControl = nullptr;
    std::unique_ptr<Engine::GameObject> marker;  // the marker template, kept out of the scene
};

// Builds the scene into `scene` (which must be active). The model may be null (nothing to hit).
AuthoringScene BuildAuthoringScene(Engine::Scene& scene,
                                   std::shared_ptr<const Engine::MeshData> model,
                                   const AuthoringSettings& settings);

// Moves and sizes the area object so its rectangle covers the model's outline as seen along +Z
// with `root`'s current rotation, plus the margin on every side.
void FitAreaToModel(const AuthoringScene& scene, float margin);

// Quarter turns before one cast, as written on the command line: a run of the letters x, y, z
// (applied in order, like pressing "rot x", "rot y", "rot z"), or "0" for none. False (logged)
// for any other text.
bool ParseTurn(const std::string& text, std::string& axes);

// The casts that cover the model's sides: -Z, +X, +Z, -X and the top. The bottom is left out on
// purpose: the gun never faces it, and pieces it cannot reach would keep a level from its 99 %.
std::vector<std::string> DefaultTurns();

}  // namespace PointTool
