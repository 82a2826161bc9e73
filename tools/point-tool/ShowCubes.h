#pragma once
// The list viewer: on start, reads a surface point list and places one marker cube under `root`
// at each point (local position). More lenient than the game's reader: empty pieces are skipped
// wherever they are. A piece with fewer than three numbers or a number that does not parse fails
// the start with a logged error, and no marker is placed.

#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

class ShowCubes : public Engine::ComponentBase<ShowCubes> {
public:
    std::string config;  // the text of a surface point list
    Engine::Transform* root = nullptr;
    Engine::GameObject* cubePrebab = nullptr;

    // The viewer's reading of `text`; false (logged) on a malformed piece.
    static bool ParseList(const std::string& text, std::vector<Engine::Vec3>& out);

protected:
    void Start() override;
};
