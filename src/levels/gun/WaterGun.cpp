/*
 * Turns the first touch into a gun pose, a turning speed for the level model and ray hits.
 * Initialize has to succeed first, since it computes the pixel-to-pose factors and fetches the
 * managers. Step stays idle until StartAction, then takes the press, the drag, the turning speed
 * and the release in that order. The drag offset outlives the touch, so the next press carries on
 * from the pose the gun was left in. StopAction ends control at once, while the pose is reset
 * later, by message.
 */
#include "levels/gun/WaterGun.h"

#include <algorithm>
#include <cmath>

#include "Config/CommonFunction.h"
#include "Config/ConfigManger.h"
#include "audio/VibratorTool.h"
#include "economy/SkinManager.h"
#include "engine/animation/Animator.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateStore.h"
#include "engine/time/GameClock.h"
#include "framework/message/MessageCenter.h"
#include "framework/message/MessageID.h"
#include "levels/LevelConst.h"
#include "levels/LevelManager.h"
#include "levels/gun/MouseEvent.h"
#include "levels/gun/WaterEffect.h"

namespace {
constexpr const char* kTag = "WaterGun";
constexpr int64_t kPulseMillis = 20;
constexpr int32_t kPulseAmplitude = 10;
}  // namespace

// A copy takes over the settings but none of the runtime state: _listening starts false, so a
// clone that never ran Initialize removes no listeners. A new setting has to be added here by
// hand, or clones lose it.
WaterGun::WaterGun(const WaterGun& other)
    : ScenoSingleton<WaterGun>(other),
      ActorTrans(other.ActorTrans),
      ActorRotRange(other.ActorRotRange),
      GunTrans(other.GunTrans),
      WaterParent(other.WaterParent),
      GunPosRangeX(other.GunPosRangeX),
      GunRotRangeZ(other.GunRotRangeZ),
      GunRotRangeY(other.GunRotRangeY),
      ModelRotateSpeed(other.ModelRotateSpeed),
      Screenfactor(other.Screenfactor),
      _shootInterval(other._shootInterval) {}

WaterGun::~WaterGun() {
    if (!_listening) return;
    MessageCenter::RemoveListener(MessageID::WATER_GUN_EXIT_COMPLETE,
                                  EXTEND_CALLBACK(this, &WaterGun::ResetPositionAndRotation));
    MessageCenter::RemoveListener(MessageID::CHECK_SKIN_CHANGE_GUN,
                                  EXTEND_CALLBACK(this, &WaterGun::CheckGunSkinChange));
}

TransformRef::TransformRef(Engine::Transform* t) : _object(t ? t->gameObject() : nullptr) {}

Engine::Transform* TransformRef::Get() const {
    Engine::GameObject* go = _object.Get();
    return go ? go->transform() : nullptr;
}

void WaterGun::RemapReferences(const Engine::CloneMap& map) {
    ActorTrans.Remap(map);
    GunTrans.Remap(map);
    WaterParent.Remap(map);
}

int WaterGun::ScreenWidth() const {
    return Engine::Renderer::Instance().WindowWidth();
}

int WaterGun::ScreenHeight() const {
    return Engine::Renderer::Instance().WindowHeight();
}

void WaterGun::Initialize() {
    Engine::Transform* rig = ActorTrans.Get();
    if (!rig || !GunTrans || !WaterParent) {
        Engine::Log::Error("WaterGun: the rig, gun holder or water holder is not set in the scene",
                           kTag);
        return;
    }
    _gunAnimator = GunTrans->gameObject()->GetComponent<Engine::Animator>();
    _levelManager = &LevelManager::Instance();

    const float w = static_cast<float>(ScreenWidth());
    const float h = static_cast<float>(ScreenHeight());
    _actorRotRangeFactor = ActorRotRange.Width() / (Screenfactor * h);
    // Units per pixel of drag. With Screenfactor 0.7, a window 1000 pixels wide and a range width
    // of 2 this is 2 / 700, so the largest drag of 350 pixels shifts the rig by 1, half the width.
    _gunPosRangeXFactor = GunPosRangeX.Width() / (Screenfactor * w);
    _gunRotRangeZFactor = GunRotRangeZ.Width() / (Screenfactor * w);
    _gunRotRangeYFactor = GunRotRangeY.Width() / (Screenfactor * w);

    _rotateObjPos = rig->LocalPosition();

    // Must be set before InitModel, which uses it without a null test.
    _skinManager = &SkinManager::Instance();
    InitModel();

    MessageCenter::AddListener(MessageID::WATER_GUN_EXIT_COMPLETE,
                               EXTEND_CALLBACK(this, &WaterGun::ResetPositionAndRotation));
    MessageCenter::AddListener(MessageID::CHECK_SKIN_CHANGE_GUN,
                               EXTEND_CALLBACK(this, &WaterGun::CheckGunSkinChange));
    _listening = true;

    vibratorTool = VibratorTool::Instance();
}

void WaterGun::InitModel() {
    LoadGun(_skinManager->GetCurSkin(ESkinType::Gun));
    Engine::GameObject* jet =
        Engine::TemplateStore::Instance().Instantiate(Const::WaterPath, WaterParent.Get());
    if (!jet) return;  // logged by the template store
    _waterEffect = jet->GetComponentInChildren<WaterEffect>(true);
    if (!_waterEffect)
        Engine::Log::Error("WaterGun: \"Prefabs/Water/Water\" carries no WaterEffect", kTag);
}

void WaterGun::LoadGun(uint32_t id) {
    // _gunSkinID starts at 0, so id 0 loads nothing on a fresh gun.
    if (id == _gunSkinID) return;
    if (Engine::GameObject* old = _gunObj.Get()) {
        old->SetActive(false);
        Engine::Scene::Destroy(old);
    }
    _gunObj.Reset();
    // Recorded before the lookup, so an unknown id is logged once and not again on each later skin
    // check.
    _gunSkinID = id;
    const Assets::Config::GunSkinData* skin =
        Assets::Config::ConfigManger::Instance().GunSkinData.GetData(id);
    if (!skin) {
        // Nothing can be shown for a skin the table does not know; the holder stays empty.
        Engine::Log::Error("WaterGun: gun skin " + std::to_string(id) + " is not in the table",
                           kTag);
        return;
    }
    if (_skinManager)
        _gunObj = _skinManager->GetSkinObj(ESkinType::Gun, skin->SourceName, GunTrans.Get());
}

void WaterGun::CheckGunSkinChange() {
    if (_skinManager) LoadGun(_skinManager->GetCurSkin(ESkinType::Gun));
}

void WaterGun::ShowGun(bool state) {
    if (Engine::Animator* anim = _gunAnimator.Get()) anim->Play(state ? "enter" : "exit");
}

void WaterGun::StartAction() {
    ShowGun(true);
    _startAction = true;
}

void WaterGun::StopAction() {
    ShowGun(false);
    // The turn ends with the action: the next level's model stands still until the player
    // pushes the gun, whatever the last one was turning at.
    _turnBoost.Reset();
    if (_levelManager) _levelManager->SetModelRotateSpeed(0);
    // With control dropped, a finger still held at the next StartAction moves nothing until a new
    // press.
    _isControl = false;
    _startAction = false;
    if (_levelManager) _levelManager->HitModel(false, {0, 0, 0});
    if (WaterEffect* effect = _waterEffect.Get()) effect->StopEffect();
}

void WaterGun::ResetPositionAndRotation() {
    if (Engine::Transform* rig = ActorTrans.Get()) {
        rig->SetPosition(kRestPosition);
        rig->SetRotation(Engine::Quat::Identity());
    }
    if (Engine::Transform* holder = GunTrans.Get()) holder->SetRotation(Engine::Quat::Identity());
    // Without this the next drag would start from the old offset and the rig would jump back to
    // it.
    _mousePosDelta = {};
    _mouseDownDelta = {};
}

void WaterGun::Update() {
    Step(Engine::GameClock::DeltaTime());
}

void WaterGun::Step(float deltaSeconds) {
    if (!_startAction) {
        _hitModel = false;
        return;
    }
    if (MouseEvent::IsPointDown() && !Assets::Config::CommonFunction::IsTouchedGUIObjects()) {
        _mouseDownPos = MouseEvent::Position();
        // The new drag adds to the offset the last one left: released at 100 pixels, then pressed
        // and moved by 50, dx becomes 150, not 50.
        _mouseDownDelta = _mousePosDelta;
        _isControl = true;
        if (WaterEffect* effect = _waterEffect.Get()) effect->StartEffect();
    }
    if (_isControl && MouseEvent::IsPointMove()) {
        const float w = static_cast<float>(ScreenWidth());
        const float h = static_cast<float>(ScreenHeight());
        const Engine::Vec3 pos = MouseEvent::Position();
        const float halfX = 0.5f * Screenfactor * w;
        const float dx = std::clamp(_mouseDownDelta.x + pos.x - _mouseDownPos.x, -halfX, halfX);
        _mousePosDelta.x = dx;
        const float rotWidth = ActorRotRange.Width();
        // Pixel limits that map back onto the ends of the tilt range. For -10..30 degrees and a
        // height of 1000 they are 700 * -10 / 40 = -175 and 700 * 30 / 40 = 525; times the factor
        // 40 / 700 that gives -10 and 30 again. The width must not be 0.
        const float lowY = Screenfactor * h * ActorRotRange.min / rotWidth;
        const float highY = Screenfactor * h * ActorRotRange.max / rotWidth;
        const float dy = std::clamp(_mouseDownDelta.y + pos.y - _mouseDownPos.y, lowY, highY);
        _mousePosDelta.y = dy;

        Engine::Transform* rig = ActorTrans.Get();
        Engine::Transform* holder = GunTrans.Get();
        if (rig && holder) {
            rig->SetLocalEulerAngles({dy * _actorRotRangeFactor, 0, 0});
            rig->SetLocalPosition({dx * _gunPosRangeXFactor, _rotateObjPos.y, _rotateObjPos.z});
            holder->SetLocalEulerAngles({0, dx * _gunRotRangeYFactor, -(dx * _gunRotRangeZFactor)});
        }
        CheckGunShoot();
    }
    UpdateTurnSpeed(deltaSeconds);
    // Comes after the drag block because the frame in which the finger lifts still counts as a
    // move and may cast a ray; clearing here keeps that hit from outliving the touch.
    if (MouseEvent::IsPointUp()) {
        _isControl = false;
        if (_levelManager) _levelManager->HitModel(false, {0, 0, 0});
        if (WaterEffect* effect = _waterEffect.Get()) effect->StopEffect();
        _hitModel = false;
    } else if (_hitModel) {
        // The countdown starts at 0, so the first hit pulses at once. Overshoot is dropped: with
        // 16 ms frames and a rate of 0.1 s, a steady hit pulses on each seventh frame.
        timefactor -= deltaSeconds;
        if (timefactor <= 0) {
            timefactor = vibrateRate;
            if (vibratorTool) vibratorTool->StartVibrator(kPulseMillis, kPulseAmplitude);
        }
    }
}

void WaterGun::UpdateTurnSpeed(float deltaSeconds) {
    // The offset of the rig sets the speed, as far as ModelRotateSpeed; held at a side it grows
    // (TurnBoost). A released gun stays where it was, so the model keeps turning at the offset's
    // speed while the boost eases off.
    const Engine::Transform* rig = ActorTrans.Get();
    if (!rig || !_levelManager) return;
    // ModelRotateSpeed must not be negative, or the clamp's limits would be reversed.
    const float offset = std::clamp(rig->LocalPosition().x, -ModelRotateSpeed, ModelRotateSpeed);
    const bool atSide = _isControl && std::fabs(offset) >= TurnBoost::kSideShare * ModelRotateSpeed;
    const float boost = _turnBoost.Step(atSide, _levelManager->Guide().GlowInView(), deltaSeconds);
    // The boost comes after the clamp, so the speed can reach twice ModelRotateSpeed. With
    // ModelRotateSpeed 1 and the rig held at 0.6, past the share of 0.5, half a second brings the
    // boost to 1.5 and the speed to 0.9.
    _levelManager->SetModelRotateSpeed(offset * boost);
}

void WaterGun::CheckGunShoot() {
    if (!_startAction) return;
    // Counts drag frames, not seconds. The first frame takes it from 1 to 0 and casts, then it is
    // set to 3, so casts fall on drag frames 1, 4 and 7. The count carries over between touches.
    _shootIntervalFactor -= 1;
    if (_shootIntervalFactor <= 0) {
        DoGunShoot();
        _shootIntervalFactor = _shootInterval;
    }
}

void WaterGun::DoGunShoot() {
    ++_shootCount;
    Engine::Transform* nozzle = WaterParent.Get();
    Engine::RaycastHit hit;
    const uint32_t mask = Engine::Layers::GetMask({kHitLayer});
    // The result stands until the next cast, so the pulse timer runs on through the drag frames in
    // between. A missing nozzle counts as a miss.
    if (nozzle &&
        Engine::Physics::Raycast(nozzle->Position(), nozzle->Forward(), kRayLength, mask, hit)) {
        _hitModel = true;
        if (_levelManager) _levelManager->HitModel(true, hit.point);
    } else {
        _hitModel = false;
        if (_levelManager) _levelManager->HitModel(false, {0, 0, 0});
    }
}
