/*
 * Ties the scene, the washing world, the two track controls and the water gun together into one
 * level flow. Initialize gathers these parts; a change of mode or level then goes through
 * ResetLevelObj, which picks the control the later calls work on, and LevelLoad. A load ends in
 * OnLevelLoadComplete, which either waits for LevelStart or calls it at once. Apart from that
 * flow, GuideTick runs as a scheduler updator and reads the level state and the current control to
 * drive the dirt guide and the turn hint.
 */
#include "levels/LevelManager.h"

#include "Config/ConfigManger.h"
#include "engine/animation/Animator.h"
#include "engine/log/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/time/GameClock.h"
#include "framework/scheduler/Scheduler.h"
#include "levels/BackGroundManager.h"
#include "levels/FluxLevelWorld.h"
#include "levels/GuideSight.h"
#include "levels/LevelConst.h"
#include "levels/LevelControl_Cha.h"
#include "levels/LevelControl_Nor.h"
#include "levels/LevelPool.h"
#include "levels/ModelRotate.h"
#include "levels/gun/WaterGun.h"

namespace {
constexpr const char* kTag = "Level";
}  // namespace

// Defaulted here and not in the header, because the unique_ptr members hold types that the header
// only forward-declares, and destroying them needs the full definitions.
LevelManager::LevelManager() = default;
LevelManager::~LevelManager() = default;

void LevelManager::Initialize() {
    // A second call (tests, with a new scene) starts from nothing.
    _lvControlCurrent = nullptr;
    // The current control is a plain pointer to one of these two, so it is cleared before they are
    // destroyed and never dangles.
    _lvControlNor.reset();
    _lvControlCha.reset();

    _mainCam = Engine::Camera::Main();
    if (!_mainCam) Engine::Log::Error("LevelManager: the scene has no main camera", kTag);

    Engine::Scene* scene = Engine::Scene::Active();
    Engine::GameObject* modelRoot = scene ? scene->Find("/ModelRoot") : nullptr;
    if (modelRoot) {
        _modelRotate = modelRoot->GetComponent<::ModelRotate>();
        Engine::Transform* model = modelRoot->transform()->Find("Model");
        _modelRoot = model ? model->gameObject() : nullptr;
    }
    if (!_modelRotate || !_modelRoot)
        Engine::Log::Error(
            "LevelManager: the scene lacks \"/ModelRoot\" with ModelRotate and "
            "its child \"Model\"",
            kTag);

    // A world handed in through UseWorld wins and stays owned by the caller. The game's own world
    // is built once and kept for later calls.
    _fluxHandler = _worldOverride;
    if (!_fluxHandler) {
        if (!_gameWorld) _gameWorld = MakeFluxLevelWorld();
        _fluxHandler = _gameWorld.get();
    }
    if (!_fluxHandler) Engine::Log::Error("LevelManager: no washing world is available", kTag);

    const Assets::Config::ConfigManger& config = Assets::Config::ConfigManger::Instance();
    // The controls are given the world pointer when they are built, so the world has to be chosen
    // first.
    _lvControlNor = std::make_unique<LevelControl_Nor>(
        *this, _fluxHandler, std::string(Const::LevelKey::NorCurLevel),
        std::string(Const::LevelKey::NorPassLevelCount), config.LevelData);
    _lvControlCha = std::make_unique<LevelControl_Cha>(
        *this, _fluxHandler, std::string(Const::LevelKey::ChaCurLevel),
        std::string(Const::LevelKey::ChaPassLevelCount), config.ChaLvData);
    _lvControlNor->Initialize();
    _lvControlCha->Initialize();

    if (_fluxHandler) _fluxHandler->Initialize();
    _waterGun = WaterGun::Instance();
    if (WaterGun* gun = _waterGun.Get())
        gun->Initialize();
    else
        Engine::Log::Error("LevelManager: no water gun in the scene", kTag);
    _levelPool = &LevelPool::Instance();
    _levelPool->Initialize();

    // With the mode back at None, the next SetLevelMode for a real track counts as a change.
    // Otherwise it would return early and leave no current control.
    _levelMode = ELevelMode::None;
    _levelState = ELevelState::None;
    _autoStartLevel = false;

    _guide = {};
    _guideShown = false;
    _aimWait = 0;
    Scheduler& scheduler = Scheduler::Instance();
    // Removing first keeps a repeated Initialize from registering the tick twice, which would
    // count the guide's idle seconds double.
    scheduler.RemoveUpdator(EXTEND_CALLBACK(this, &LevelManager::GuideTick));
    scheduler.AddUpdator(EXTEND_CALLBACK(this, &LevelManager::GuideTick));
}

void LevelManager::PlayCelebration() {
    // The scene's confetti and sparkles over the clean model; a scene without them has none.
    Engine::Scene* scene = Engine::Scene::Active();
    if (!scene) return;
    // A bright band sweeps once across the clean model.
    if (Engine::GameObject* shine = scene->Find(kShinePath))
        if (auto* sweep = shine->GetComponent<Engine::Animator>()) sweep->Play("sweep");
    Engine::GameObject* confetti = scene->Find(kCelebrationPath);
    if (!confetti) return;
    for (Engine::ParticleSystem* burst :
         confetti->GetComponentsInChildren<Engine::ParticleSystem>(false)) {
        burst->Clear();
        burst->Play();
    }
}

void LevelManager::GuideTick() {
    const LevelControlBase* control = _lvControlCurrent;
    const bool playing = control && _levelState == ELevelState::Play;
    // Outside play the zeros do not matter: with playing false the guide resets itself, so leaving
    // a level also drops its idle time and hint.
    const bool on = _guide.Update(playing ? control->CleanDirtCount() : 0,
                                  playing ? control->TmpMaxDirtCount() : 0, playing,
                                  Engine::GameClock::DeltaTime());
    if (on != _guideShown && _fluxHandler) _fluxHandler->SetGuide(on);
    _guideShown = on;
    // Has to come before the early return below, since the turn hint can only be due while the
    // guide is off.
    LookForTheHint();
    if (!on || !_fluxHandler) {
        _aimWait = 0;  // the first frame it is on shows the arrow at once
        return;
    }
    // The arrow turns slowly with the model, so it is worked out every few frames: each time
    // costs up to two ray casts for each of the pieces looked at.
    if (_aimWait > 0) {
        --_aimWait;
        return;
    }
    // A wait of 3 skips three ticks and aims on the fourth. As the arrow needs four equal requests
    // in a row to change sides, it flips 12 ticks after the first aim that asked for it.
    _aimWait = kAimEveryFrames - 1;
    _guide.Aim(_fluxHandler->GuidePieces(), EyePosition(), OutOfReachTest());
}

Engine::Vec3 LevelManager::EyePosition() const {
    const Engine::Camera* cam = _mainCam.Get();
    return cam ? cam->transform()->Position() : Engine::Vec3{0, 0, 1};
}

LevelGuide::BlockedTest LevelManager::OutOfReachTest() const {
    // The eye and nozzle positions are copied into the returned test, which therefore describes
    // this moment only; each look builds a new one.
    const Engine::Vec3 eye = EyePosition();
    const WaterGun* gun = _waterGun.Get();
    const Engine::Transform* nozzle = gun ? gun->WaterParent.Get() : nullptr;
    const Engine::Vec3 jetFrom = nozzle ? nozzle->Position() : Engine::Vec3{};
    const float jetReach = GuideSight::JetReach();
    const bool haveNozzle = nozzle != nullptr;
    return [eye, jetFrom, jetReach, haveNozzle](const Engine::Vec3& piece) {
        // The nozzle is tested only for pieces the eye can see. With at most 64 pieces sampled,
        // one look makes no more than 128 of these checks.
        return GuideSight::ShutOff(eye, piece, GuideSight::kSeenTolerance) ||
               (haveNozzle && GuideSight::ShutOff(jetFrom, piece, jetReach));
    };
}

void LevelManager::LookForTheHint() {
    // While the hint's time has come the world keeps the attached pieces' positions; every few
    // frames they are looked at, and the hint shows when none of them is in view and in reach.
    const bool due = _guide.HintDue() && _fluxHandler;
    if (due != _hintSampling) {
        if (_fluxHandler) _fluxHandler->SetGuideSampling(due);
        _hintSampling = due;
        // The switching tick already counts this down from 4 to 3, so the first look comes four
        // ticks after the switch.
        _hintWait = kAimEveryFrames;  // the world picks the pieces in its next step
    }
    if (!due) return;
    if (_hintWait > 0) {
        --_hintWait;
        return;
    }
    _hintWait = kAimEveryFrames - 1;
    const std::span<const Engine::Vec3> pieces = _fluxHandler->GuidePieces();
    // An empty list must be ruled out separately: AnyInView returns false for it, which would read
    // as nothing in view and show the hint.
    _guide.SetHint(!pieces.empty() &&
                   !LevelGuide::AnyInView(pieces, EyePosition(), OutOfReachTest()));
}

Engine::Transform* LevelManager::ModelRoot() const {
    Engine::GameObject* root = _modelRoot.Get();
    return root ? root->transform() : nullptr;
}

void LevelManager::SetLevelMode(ELevelMode mode) {
    if (mode == _levelMode) return;
    _levelMode = mode;
    ResetLevelObj();
}

void LevelManager::ResetLevelObj() {
    // The outgoing control is cleared before the pointer moves; afterwards the call would reach
    // the newly chosen one.
    if (_lvControlCurrent) _lvControlCurrent->LevelClear();
    _lvControlCurrent = _levelMode == ELevelMode::Normal
                            ? static_cast<LevelControlBase*>(_lvControlNor.get())
                            : static_cast<LevelControlBase*>(_lvControlCha.get());
    LevelLoad(false);
}

void LevelManager::LevelLoad(bool autoStart) {
    // State and flag are set before the control loads, so a world that reports back during the
    // call finds the flag ready and its new state is not overwritten.
    _levelState = ELevelState::Load;
    _autoStartLevel = autoStart;
    if (_lvControlCurrent) _lvControlCurrent->LevelLoad();
    SetMainCameraDepth(true);
}

void LevelManager::OnLevelLoadComplete() {
    _levelState = ELevelState::LoadComplete;
    if (_autoStartLevel) {
        _autoStartLevel = false;
        LevelStart();
    }
}

void LevelManager::LevelStart() {
    _levelState = ELevelState::Play;
    if (_lvControlCurrent) _lvControlCurrent->LevelStart();
    if (WaterGun* gun = _waterGun.Get()) gun->StartAction();
}

void LevelManager::LevelComplete() {
    _levelState = ELevelState::Complete;
    if (WaterGun* gun = _waterGun.Get()) gun->StopAction();
    PlayCelebration();
    if (!_lvControlCurrent) return;
    // The handler runs before AddLevelID so that it receives the record of the level just
    // finished.
    if (_onLevelComplete) _onLevelComplete(_lvControlCurrent->CurLevelData());
    if (_levelMode == ELevelMode::Normal) _lvControlCurrent->AddLevelID();
}

void LevelManager::LevelExit() {
    // None holds only while the gun and the control wind down; LevelLoad then sets Load.
    _levelState = ELevelState::None;
    if (WaterGun* gun = _waterGun.Get()) gun->StopAction();
    if (_lvControlCurrent) _lvControlCurrent->LevelExit();
    LevelLoad(false);
}

void LevelManager::ChooseLevel(ELevelMode levelMode, uint32_t lvid) {
    LevelControlBase* control = levelMode == ELevelMode::Challenge
                                    ? static_cast<LevelControlBase*>(_lvControlCha.get())
                                    : static_cast<LevelControlBase*>(_lvControlNor.get());
    // A locked level is refused before anything changes, so the level in progress stays as it is.
    if (!control || !control->IsLevelUnlock(lvid)) return;
    control->SetCurLevel(lvid);
    // Set directly, because SetLevelMode ignores an unchanged mode and would not reload for
    // another level of the same track.
    _levelMode = levelMode;
    ResetLevelObj();
}

// Does not pick a level itself: it loads whichever one the current control stands on.
void LevelManager::ToNextLv(bool autoStart) {
    if (BackGroundManager* background = BackGroundManager::Instance())
        background->SetRandomGradient();
    LevelLoad(autoStart);
}

void LevelManager::SetMainCameraDepth(bool back) {
    if (Engine::Camera* cam = _mainCam.Get())
        cam->depth = back ? kBackCameraDepth : kFrontCameraDepth;
}

void LevelManager::SetModelRotateSpeed(float speed) {
    if (::ModelRotate* rotate = _modelRotate.Get()) rotate->SetSpeed(speed);
    if (_fluxHandler) _fluxHandler->SetRotateSpeed(speed);
}

void LevelManager::HitModel(bool isHit, Engine::Vec3 pos) {
    // Misses are passed on too, so the world learns when the jet has left the model; only hits go
    // on to spawn a splash.
    if (_fluxHandler) _fluxHandler->SetHitData(isHit, pos);
    if (!isHit || !_levelPool) return;
    if (Engine::GameObject* splash = _levelPool->SpawnObj(EPoolName::WaterDrop))
        splash->transform()->SetPosition(pos);
}
