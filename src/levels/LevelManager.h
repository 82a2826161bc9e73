#pragma once
// The facade of the level layer that the game flow, the screens and the water gun call: the level
// mode (normal or challenge track), the current level's state, loading, starting, completing and
// leaving levels, the model's turning speed, the gun's hits, and the main camera's depth.
//
//   Load -> LoadComplete (the world reports the dirt count; straight on to Play with autoStart)
//        -> Play (LevelStart) -> Complete (threshold reached, 3 scheduler steps later)
//   Play -> None -> Load (LevelExit: the same level is loaded again, fresh, without starting)
//   any  -> Load (mode set, level chosen, next level)
//
// Main thread only.

#include <cstdint>
#include <memory>

#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "framework/event/Callback.h"
#include "framework/singleton/Singleton.h"
#include "levels/ILevelWorld.h"
#include "levels/LevelEnums.h"
#include "levels/LevelGuide.h"

namespace Engine {
class Camera;
class Transform;
}  // namespace Engine

class LevelControlBase;
class LevelControl_Nor;
class LevelControl_Cha;
class LevelPool;
class ModelRotate;
class WaterGun;

namespace Assets::Config {
class LevelData;
}

class LevelManager : public Singleton<LevelManager> {
public:
    // Told of every completed level with its record, before a normal track advances. The game
    // flow above this layer installs it when it initialises; unset, a completion reaches no one.
    using LevelCompleteHandler = Extend::Event::Callback<const Assets::Config::LevelData*>;

    // Main camera depths: below the UI camera while screens sit over the model, above it when the
    // cleaned model shows over the result screen.
    static constexpr float kBackCameraDepth = -1.0f;
    static constexpr float kFrontCameraDepth = 1.0f;
    // Bursts of confetti and sparkles, and a shine sweeping across the model, played when a
    // level completes.
    static constexpr const char* kCelebrationPath = "/ModelRoot/Confetti";
    static constexpr const char* kShinePath = "/Shine";

    // The app uses Instance(); tests may make their own.
    LevelManager();
    ~LevelManager() override;

    // Takes the scene's main camera, the model root and its spinner, builds both track controls
    // from the config tables, and initialises the washing world, the water gun and the splash
    // pool. Calling it again (tests, with a new scene) starts over.
    void Initialize() override;

    // The world the controls drive. Null (the default) is the game's washing-world controller;
    // tests hand in their own before Initialize.
    void UseWorld(ILevelWorld* world) { _worldOverride = world; }
    ILevelWorld* World() const { return _fluxHandler; }

    ELevelMode LevelMode() const { return _levelMode; }
    ELevelState LevelState() const { return _levelState; }
    LevelControl_Nor* LvControl_Nor() const { return _lvControlNor.get(); }
    LevelControl_Cha* LvControl_Cha() const { return _lvControlCha.get(); }
    // The control of LevelMode; null until the first mode is set.
    LevelControlBase* LvControl_Current() const { return _lvControlCurrent; }
    ::ModelRotate* ModelRotate() const { return _modelRotate.Get(); }
    // "/ModelRoot/Model": level models are placed under it.
    Engine::Transform* ModelRoot() const;
    WaterGun* Gun() const { return _waterGun.Get(); }

    void SetLevelMode(ELevelMode mode);
    void LevelLoad(bool autoStart);
    void OnLevelLoadComplete();
    void LevelStart();
    void LevelComplete();
    void LevelExit();
    void ChooseLevel(ELevelMode levelMode, uint32_t lvid);
    void ToNextLv(bool autoStart);
    void SetMainCameraDepth(bool back);
    void SetLevelCompleteHandler(LevelCompleteHandler handler) { _onLevelComplete = handler; }
    void SetModelRotateSpeed(float speed);
    void HitModel(bool isHit, Engine::Vec3 pos);

    // The remaining-dirt guide of the level being played (LevelGuide.h), stepped once per
    // scheduler step while the levels are set up.
    const LevelGuide& Guide() const { return _guide; }
    void GuideTick();

private:
    void ResetLevelObj();
    void PlayCelebration();

    ELevelMode _levelMode = ELevelMode::None;
    ELevelState _levelState = ELevelState::None;
    std::unique_ptr<LevelControl_Nor> _lvControlNor;
    std::unique_ptr<LevelControl_Cha> _lvControlCha;
    LevelControlBase* _lvControlCurrent = nullptr;
    Engine::Ref<::ModelRotate> _modelRotate;
    Engine::Ref<Engine::GameObject> _modelRoot;
    ILevelWorld* _fluxHandler = nullptr;
    Engine::Ref<WaterGun> _waterGun;
    LevelPool* _levelPool = nullptr;
    Engine::Ref<Engine::Camera> _mainCam;
    bool _autoStartLevel = false;
    LevelCompleteHandler _onLevelComplete;

    ILevelWorld* _worldOverride = nullptr;
    std::unique_ptr<ILevelWorld> _gameWorld;  // the washing-world controller's adapter
    LevelGuide _guide;
    bool _guideShown = false;  // what the world was last told
    static constexpr int kAimEveryFrames = 4;
    int _aimWait = 0;  // frames before the arrow is worked out again
    void LookForTheHint();
    Engine::Vec3 EyePosition() const;
    // The guide's test of a piece being out of the player's reach: shut off from the eye, or
    // from the nozzle beyond the jet's reach.
    LevelGuide::BlockedTest OutOfReachTest() const;
    bool _hintSampling = false;  // the world keeps the pieces for the turn hint's look
    int _hintWait = 0;           // frames before the hint's look is taken again
};
