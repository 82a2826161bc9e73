#pragma once
// The bridge between the scene side of the game (level controls, the water gun) and the washing
// world: switches the world's systems as a level is loaded, played and ended, hands the world the
// level's point list and the dirt template, writes the water hit, sets how fast attached dirt
// turns, and passes the world's reports back (all dirt in place with its count; one piece
// washed off).
//
// A plain class over an Ecs::World, so the whole washing flow runs without a scene; the scene
// component FluxHandler adds the resource store and the default world. Main thread only.

#include <functional>
#include <optional>
#include <string>

#include "ecs/World.h"
#include "engine/math/Math.h"
#include "framework/event/Callback.h"
#include "washing/flux/FluxComponents.h"

namespace GameLogic::Flux {

class SetPointBufferSystem;
class SpawnDirtSystem;
class CleanDirtSystem;
class DirtMoveSystem;

// What the controller needs from outside the world.
struct FluxResources {
    // The text resource at a path ("LvConfig/{0}"); none when missing.
    std::function<std::optional<std::string>(const std::string& path)> LoadText;
    // Converts the dirt template "Prefabs/Dirt/Cube" into an entity template of the world; Null
    // (after logging why) when it cannot.
    std::function<Ecs::Entity(Ecs::World& world, const std::string& path)> ConvertDirtTemplate;
    // Every level's point list repeated this many times (with a small jitter): the same levels at
    // scale, for playing and measuring many more pieces. 1: the lists as they are.
    int DirtScale = 1;
};

class FluxController {
public:
    FluxController() = default;
    virtual ~FluxController() = default;

    const std::optional<std::string>& CurDirtName() const { return _curDirtName; }
    const std::optional<std::string>& CurConfigName() const { return _curConfigName; }
    EFluxState FluxState() const { return _fluxState; }

    Extend::Event::Callback<int> OnLoadComplete;  // the dirt count, once a level's dirt is in place
    Extend::Event::Callback<> OnDirtClean;        // once per piece washed off
    void SetOnLoadComplete(const Extend::Event::Callback<int>& callback) {
        OnLoadComplete = callback;
    }
    void SetOnDirtClean(const Extend::Event::Callback<>& callback) { OnDirtClean = callback; }

    // One-time set-up over a world that holds the four systems and the scene's single entities.
    // False (logged) when the world lacks exactly one SurfacePointConfig or MouseHitData.
    bool Initialize(Ecs::World& world, FluxResources resources);

    void SetDirtObj(const std::string& name) { _dirtName = name; }
    void SetConfig(const std::string& name) { _configName = name; }
    void SetState(EFluxState state);
    void SetHitData(bool isHit, Engine::Vec3 position);
    void SetRotateSpeed(float speed);
    void CleanAllDirt();

    bool IsInitialized() const { return _defaultWorld != nullptr; }
    // False while a level's dirt is being placed (parsed or spawned in batches): the pieces are
    // then half in place and are not worth showing.
    bool DirtInPlace() const {
        return !_fluxConfig || _fluxConfig->State == EInstantiateState::None ||
               _fluxConfig->State == EInstantiateState::Complete;
    }
    Ecs::World* World() const { return _defaultWorld; }

private:
    void SpawnCompleteCallback(int num);
    void DirtCleanCallback();
    void CheckRefreshConfig();
    bool CheckRefreshDirt();
    void DestroyAllDirt();
    void EnableWorld(bool state);

    std::optional<std::string> _curDirtName;
    std::optional<std::string> _curConfigName;
    EFluxState _fluxState = EFluxState::Load;
    Ecs::World* _defaultWorld = nullptr;
    FluxResources _resources;
    SetPointBufferSystem* _setPointBufferSystem = nullptr;
    SpawnDirtSystem* _spawnDirtSystem = nullptr;
    CleanDirtSystem* _cleanDirtSystem = nullptr;
    DirtMoveSystem* _dirtMoveSystem = nullptr;
    SurfacePointConfig* _fluxConfig = nullptr;
    MouseHitData _mouseHitData;
    Engine::Vec3 _hitPosition;
    std::optional<std::string> _dirtName;
    std::optional<std::string> _configName;
};

}  // namespace GameLogic::Flux
