#pragma once
// The player's water gun. While a level is played, a drag anywhere off the UI moves the gun rig
// sideways and tilts it, yaws and rolls the gun with the sideways shift, turns the level model
// faster the farther the rig is pushed to a side, plays the jet while the finger is down, and
// casts a ray along the jet every third frame of the drag; hits go to the level manager. While
// the jet hits the model the phone pulses lightly. Between levels the gun plays its show and
// hide animations ("enter", "exit") and returns to its rest pose after hiding; it swaps its model
// when another gun skin is equipped.
//
// The pose follows the finger directly (no smoothing): with W x H the screen in pixels and
// Screenfactor 0.7, a drag of 0.35 W to a side moves the rig to the edge of GunPosRangeX, and the
// vertical drag maps onto ActorRotRange degrees of tilt over 0.7 H. Main thread only.

#include <cstdint>

#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "framework/singleton/ScenoSingleton.h"
#include "levels/gun/TurnBoost.h"

namespace Engine {
class Animator;
class GameObject;
class Transform;
}  // namespace Engine

class LevelManager;
class SkinManager;
class VibratorTool;
class WaterEffect;

// A transform kept across frames: null once its object is destroyed.
class TransformRef {
public:
    TransformRef() = default;
    TransformRef(Engine::Transform* t);  // NOLINT: implicit, like Engine::Ref
    Engine::Transform* Get() const;
    Engine::Transform* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Remap(const Engine::CloneMap& map) { map.Remap(_object); }

private:
    Engine::Ref<Engine::GameObject> _object;
};

// A range as (min, max); only some users read both ends.
struct GunRange {
    float min = 0;
    float max = 0;
    float Width() const { return max - min; }
};

class WaterGun : public ScenoSingleton<WaterGun> {
public:
    // Rest pose of the rig, in world space.
    static constexpr Engine::Vec3 kRestPosition{0, 0.6f, 3};
    static constexpr float kRayLength = 100.0f;
    static constexpr const char* kHitLayer = "LevelObj";

    // Set in the scene.
    TransformRef ActorTrans;   // the rig
    GunRange ActorRotRange;    // tilt about X, degrees ("X轴的旋转范围")
    TransformRef GunTrans;     // gun holder with the animator ("枪所在位置")
    TransformRef WaterParent;  // jet holder; the ray starts here ("水所在位置")
    GunRange GunPosRangeX;     // sideways range; width used ("枪左右范围")
    GunRange GunRotRangeZ;  // roll range; width used ("枪水平移动时，Z轴的旋转范围")
    GunRange GunRotRangeY;  // yaw range; width used ("枪水平移动时，Y轴的旋转范围")
    float ModelRotateSpeed = 1;  // largest model turning speed, rad/s ("模型的最大旋转速度")

    float Screenfactor = 0.7f;
    static inline float vibrateRate = 0.1f;

    WaterGun() = default;
    WaterGun(const WaterGun& other);
    ~WaterGun() override;

    void Initialize() override;
    void StartAction();
    void StopAction();
    void ResetPositionAndRotation();
    void CheckGunSkinChange();
    void ShowGun(bool state);
    void LoadGun(uint32_t id);

    // Runtime state, for the level layer's checks and tests.
    bool IsStartAction() const { return _startAction; }
    bool IsControl() const { return _isControl; }
    bool HitModel() const { return _hitModel; }
    float ShootIntervalFactor() const { return _shootIntervalFactor; }
    Engine::Vec3 MousePosDelta() const { return _mousePosDelta; }
    uint32_t GunSkinID() const { return _gunSkinID; }
    Engine::GameObject* GunObj() const { return _gunObj.Get(); }
    WaterEffect* Effect() const { return _waterEffect.Get(); }
    // Ray casts so far (tests and the stats overlay).
    uint64_t ShootCount() const { return _shootCount; }

    // One frame step with the given frame time (Update passes the frame's game time).
    void Step(float deltaSeconds);

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void Update() override;

private:
    void InitModel();
    void CheckGunShoot();
    // Every frame of the action: the model's turning speed from the rig's offset and the boost.
    void UpdateTurnSpeed(float deltaSeconds);
    void DoGunShoot();
    int ScreenWidth() const;
    int ScreenHeight() const;

    float _actorRotRangeFactor = 0;
    float _gunPosRangeXFactor = 0;
    float _gunRotRangeZFactor = 0;
    float _gunRotRangeYFactor = 0;
    Engine::Vec3 _mouseDownPos{};
    Engine::Vec3 _rotateObjPos{};
    Engine::Vec3 _mousePosDelta{};
    Engine::Vec3 _mouseDownDelta{};
    LevelManager* _levelManager = nullptr;
    Engine::Ref<WaterEffect> _waterEffect;
    Engine::Ref<Engine::Animator> _gunAnimator;
    float _shootInterval = 3;  // "射线的间隔（帧数量）"
    bool _startAction = false;
    float _shootIntervalFactor = 1;
    bool _hitModel = false;
    bool _isControl = false;
    TurnBoost _turnBoost;
    SkinManager* _skinManager = nullptr;
    uint32_t _gunSkinID = 0;
    Engine::Ref<Engine::GameObject> _gunObj;
    float timefactor = 0;
    VibratorTool* vibratorTool = nullptr;
    uint64_t _shootCount = 0;
    bool _listening = false;
};
