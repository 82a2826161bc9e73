/*
 * Drives the washing world through a level by switching four systems on and off and writing into
 * two components found once at set-up. Initialize must succeed first: it finds the systems and the
 * two single entities, and SetState does nothing but record the state without them. A load
 * replaces dirt and point list only where the wanted name differs from the one in use, then
 * restarts the parsing stage. Hits flow in through a shared record, and the systems' reports flow
 * out through the callbacks.
 */
#include "washing/flux/FluxController.h"

#include "engine/log/Log.h"
#include "washing/flux/CleanDirtSystem.h"
#include "washing/flux/DirtMoveSystem.h"
#include "washing/flux/SetPointBufferSystem.h"
#include "washing/flux/SpawnDirtSystem.h"

namespace GameLogic::Flux {

namespace {
constexpr const char* kDirtTemplatePath = "Prefabs/Dirt/Cube";
constexpr const char* kTag = "Flux";
// The normals of list "LvConfig/X" are the resource "LvConfig/X.normals" (SurfacePointConfig).
constexpr const char* kNormalsSuffix = ".normals";
}  // namespace

bool FluxController::Initialize(Ecs::World& world, FluxResources resources) {
    _defaultWorld = &world;
    _resources = std::move(resources);
    _setPointBufferSystem = world.GetExistingSystem<SetPointBufferSystem>();
    _spawnDirtSystem = world.GetExistingSystem<SpawnDirtSystem>();
    _cleanDirtSystem = world.GetExistingSystem<CleanDirtSystem>();
    _dirtMoveSystem = world.GetExistingSystem<DirtMoveSystem>();
    if (!_setPointBufferSystem || !_spawnDirtSystem || !_cleanDirtSystem || !_dirtMoveSystem) {
        Engine::Log::Error("FluxHandler: the world lacks the washing systems", kTag);
        _defaultWorld = nullptr;
        return false;
    }
    _setPointBufferSystem->Repeat = _resources.DirtScale;
    // Both callbacks are bound to this object, so it has to stay alive and in place while the
    // systems can still raise them.
    _spawnDirtSystem->OnSpawnComplete =
        EXTEND_CALLBACK(this, &FluxController::SpawnCompleteCallback);
    _cleanDirtSystem->OnDirtClean = EXTEND_CALLBACK(this, &FluxController::DirtCleanCallback);
    // Done before the entity lookups below, so that a set-up failing there leaves all four systems
    // off.
    EnableWorld(false);

    Ecs::EntityManager& em = world.GetEntityManager();
    Ecs::Entity config, hit;
    if (!em.CreateEntityQuery({Ecs::ReadWrite<SurfacePointConfig>()})
             .TryGetSingletonEntity(config)) {
        Engine::Log::Error("FluxHandler: the world needs exactly one SurfacePointConfig entity",
                           kTag);
        _defaultWorld = nullptr;
        return false;
    }
    if (!em.CreateEntityQuery({Ecs::ReadOnly<MouseHitData>()}).TryGetSingletonEntity(hit)) {
        Engine::Log::Error("FluxHandler: the world needs exactly one MouseHitData entity", kTag);
        _defaultWorld = nullptr;
        return false;
    }
    _fluxConfig = em.GetComponentObject<SurfacePointConfig>(config);
    _mouseHitData = em.GetComponentData<MouseHitData>(hit);
    return true;
}

// Load and Play only switch systems on; Over is the one state that switches them off. Play leaves
// the two loading systems as Load set them.
void FluxController::SetState(EFluxState state) {
    _fluxState = state;
    if (!_defaultWorld) return;
    switch (state) {
        case EFluxState::Load:
            if (!CheckRefreshDirt()) return;
            CheckRefreshConfig();
            _setPointBufferSystem->Enabled = true;
            _spawnDirtSystem->Enabled = true;
            // Set on every load, even when both names are unchanged: replaying a level has to go
            // through the stages again to put its pieces back.
            _fluxConfig->State = EInstantiateState::ReadConfig;
            break;
        case EFluxState::Play:
            _dirtMoveSystem->Enabled = true;
            _cleanDirtSystem->Enabled = true;
            break;
        case EFluxState::Over:
            // The state is already Over here, so SetHitData would ignore a later "no hit". A hit
            // left standing would still be in the record when the next level is played.
            if (_mouseHitData.HitAsset.IsCreated()) _mouseHitData.HitAsset.Value().hasHit = false;
            EnableWorld(false);
            break;
    }
}

void FluxController::SetHitData(bool isHit, Engine::Vec3 position) {
    if (_fluxState != EFluxState::Play || !_mouseHitData.HitAsset.IsCreated()) return;
    _hitPosition = position;
    MouseHitBlobAsset& record = _mouseHitData.HitAsset.Value();
    record.hasHit = isHit;
    record.position = _hitPosition;
}

void FluxController::SetRotateSpeed(float speed) {
    if (_dirtMoveSystem) _dirtMoveSystem->Speed = speed;
}

void FluxController::CleanAllDirt() {
    if (_cleanDirtSystem) _cleanDirtSystem->CleanAll = true;
}

// The listener is looked up when the report arrives, so it may be set or replaced after
// Initialize.
void FluxController::SpawnCompleteCallback(int num) {
    if (OnLoadComplete) OnLoadComplete.Invoke(num);
}

void FluxController::DirtCleanCallback() {
    if (OnDirtClean) OnDirtClean.Invoke();
}

// The name decides only when to rebuild, not what is built: going from "A" to "B" destroys the
// pieces and converts the same template path again. False stops the load before any system is
// enabled.
bool FluxController::CheckRefreshDirt() {
    if (_curDirtName == _dirtName) return true;
    _curDirtName = _dirtName;
    DestroyAllDirt();
    Ecs::Entity prefab = _resources.ConvertDirtTemplate
                             ? _resources.ConvertDirtTemplate(*_defaultWorld, kDirtTemplatePath)
                             : Ecs::Entity::Null();
    if (prefab.IsNull()) {
        Engine::Log::Error(
            std::string("FluxHandler: cannot convert the dirt template ") + kDirtTemplatePath,
            kTag);
        // Try again at the next load rather than run with no template.
        _curDirtName.reset();
        return false;
    }
    _fluxConfig->DirtPrefab = prefab;
    return true;
}

void FluxController::CheckRefreshConfig() {
    if (_curConfigName == _configName) return;
    _curConfigName = _configName;
    std::string path = "LvConfig/" + _configName.value_or("");
    _fluxConfig->ConfigTxt = _resources.LoadText ? _resources.LoadText(path) : std::nullopt;
    _fluxConfig->NormalsTxt =
        _resources.LoadText ? _resources.LoadText(path + kNormalsSuffix) : std::nullopt;
    _fluxConfig->ListParsed = false;
    if (!_fluxConfig->ConfigTxt)
        Engine::Log::Error("FluxHandler: missing surface point list " + path, kTag);
}

void FluxController::DestroyAllDirt() {
    Ecs::EntityManager& em = _defaultWorld->GetEntityManager();
    em.DestroyEntity(em.CreateEntityQuery({Ecs::ReadOnly<Tag_Dirt>()}));
}

// Uses the system pointers unchecked, so call it only once Initialize has found all four.
void FluxController::EnableWorld(bool state) {
    _setPointBufferSystem->Enabled = state;
    _spawnDirtSystem->Enabled = state;
    _cleanDirtSystem->Enabled = state;
    _dirtMoveSystem->Enabled = state;
}

}  // namespace GameLogic::Flux
