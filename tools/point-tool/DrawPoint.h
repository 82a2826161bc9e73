#pragma once
// The authoring tool's main component: casts a grid of parallel rays at the level model, leaves a
// marker cube under `root` at every hit, turns `root` in quarter turns so other faces come to the
// grid's side, and saves the markers' positions as a surface point list.
//
// Rays are cast along the world's +Z from z = -10, so one grid reaches only the faces that look
// towards -Z. Saved positions are relative to `root`, so they stay in the model's own frame
// whatever turns were applied. The buttons that drive it are drawn by the tool's GUI pass
// (DrawPointGui.h); batch runs call the same operations directly.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

class DrawPoint : public Engine::ComponentBase<DrawPoint> {
public:
    static constexpr const char* kMarkerTag = "coverCube";
    static constexpr float kRayStartOffset = 10.0f;
    static constexpr float kRayLength = 1000.0f;

    float distance = 0.2f;                     // spacing of the ray grid, scene units
    float cubeSize = 0.2f;                     // edge of a marker cube
    Engine::Transform* root = nullptr;         // parent of the model and of every marker
    Engine::GameObject* cubePrebab = nullptr;  // marker template (detached), tagged "coverCube"
    Engine::Transform* areaObj = nullptr;      // the grid rectangle (see PointGrid.h)
    std::vector<Engine::Vec3> posList;         // positions collected for saving
    // Where SaveConfig writes; empty: "config.txt" in the app's data folder.
    std::filesystem::path savePath;

    void RaycastRectArea();
    void RaycastPoint(Engine::Vec3 p);
    void RaycastPoint(const Engine::Ray& ray);
    void SetPoint(Engine::Vec3 p);
    void SetPointCheckAllow(Engine::Vec3 p) { SetPoint(p); }
    // Sorts `list` by y and writes it as a surface point list; false (logged) when the file
    // cannot be written, in which case an earlier file is left as it was.
    bool SaveConfig(std::vector<Engine::Vec3> list);

    // The "count:{0}" label's number: children of `root` minus the model.
    int MarkerCount() const;
    // "save": collects the markers' positions relative to `root`, in child order, and saves them.
    bool Save();
    // "rot x" / "rot y" / "rot z": a quarter turn about `root`'s own axis ('x', 'y' or 'z').
    void QuarterTurn(char axis);

    // Runs the action of a GUI button by its caption ("cube", "save", "rot x", "rot y", "rot z");
    // false for any other caption.
    bool Press(std::string_view button);

    std::filesystem::path ConfigPath() const;

protected:
    void Start() override;
};
