#pragma once
// The washing demo's scene, built in code: the game's main camera and light, "/ModelRoot" with
// the model (a sphere made here, or a level template), the washing-world controller loading the
// model's point list and switched to play once the dirt is in place, the drag washer, and a
// counter "released / total" at the top of the screen.

#include <filesystem>
#include <string>

#include "engine/math/Math.h"

namespace Engine {
class Scene;
class Transform;
namespace UI {
class Text;
}
}  // namespace Engine

class ModelRotate;

namespace WashingDemo {

class DragWasher;

struct DemoOptions {
    std::string level;        // "Prefabs/Level/<level>"; empty: the sphere
    std::string list;         // "LvConfig/<list>"; empty: the level's own name
    int spherePoints = 3000;  // points cast at the sphere
    bool counter = true;      // the text counter (off for contact-sheet pictures)
};

// A resource folder of its own for lists made at run time, mounted below the packaged ones and
// removed again when the demo ends.
class ScratchResources {
public:
    ScratchResources();
    ~ScratchResources();
    ScratchResources(const ScratchResources&) = delete;
    ScratchResources& operator=(const ScratchResources&) = delete;
    // Writes the text resource `path` ("LvConfig/Name" -> LvConfig/Name.txt). False (logged) when
    // the file cannot be written.
    bool WriteText(const std::string& path, const std::string& text);

private:
    std::filesystem::path _root;
};

class DemoScene {
public:
    // Builds everything into `scene` (the active scene of an open host) and starts loading the
    // dirt. False (logged) when the model or the washing world cannot be set up.
    bool Build(Engine::Scene& scene, const DemoOptions& options);

    int Released() const { return _released; }
    int Total() const { return _total; }
    bool Loaded() const { return _loaded; }
    DragWasher* Washer() const { return _washer; }
    // The screen rectangle around the model's bounding box as it was built (pixels, bottom-left
    // origin), for scripted drags. False without a main camera.
    bool ModelScreenRect(Engine::Vec2& min, Engine::Vec2& max) const;

private:
    bool BuildModel(Engine::Transform* root, const DemoOptions& options, std::string& listName);
    void BuildCounter(Engine::Scene& scene);
    void OnLoadComplete(int count);
    void OnDirtClean();
    void ShowCount();

    ScratchResources _scratch;
    ModelRotate* _rotate = nullptr;
    DragWasher* _washer = nullptr;
    Engine::UI::Text* _counter = nullptr;
    Engine::Vec3 _boundsMin, _boundsMax;
    int _released = 0;
    int _total = 0;
    bool _loaded = false;
};

}  // namespace WashingDemo
