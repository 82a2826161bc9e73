// The scripted player's play towards the turn hint: it washes the side of the model that will
// face the player, lets the model coast until the dirt left is round the back, brings the gun
// back to the middle and waits, spraying nothing, until the hint shows.
#include <cmath>
#include <vector>

#include "autoplay/Autoplay.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"
#include "levels/LevelControlBase.h"
#include "levels/LevelManager.h"
#include "washing/flux/FluxHandler.h"

namespace App {
namespace {

constexpr const char* kTag = "Autoplay";
// Held this far out (share of the sideways reach) the model turns slowly, without the boost of
// a gun held at the side, so the jet's sweeps up and down leave no stripes as it goes round.
constexpr float kWashSide = 0.3f;
// Washed until this share of the threshold is off: below the share from which the hint gives way
// to the guide, and enough that the dirt left fits round the back. The jet washes a wide band, so
// a round of the model at this side would leave next to nothing.
constexpr float kWashShare = 0.78f;
// Short drags, so the wash stops close to that share; at most two rounds of washing.
constexpr int kWashDragFrames = 40;
constexpr float kMostWashTurn = 12.6f;  // radians
// The dirt left counts as round the back when its mean bearing lies within this of the far side
// (cosine of the angle to the camera's bearing).
constexpr float kBackCosine = -0.95f;
constexpr uint64_t kLookEveryFrames = 10;
constexpr uint64_t kBackToMiddleFrames = 30;
// Waited this long without the hint (pieces still in view), the player washes on for a drag.
constexpr uint64_t kWaitFrames = 600;
constexpr uint64_t kCoastFrames = 3000;

float WashedShare() {
    const LevelControlBase* control = LevelManager::Instance().LvControl_Current();
    if (!control || control->TmpMaxDirtCount() <= 0) return 1;
    return static_cast<float>(control->CleanDirtCount()) /
           static_cast<float>(control->TmpMaxDirtCount());
}

float ModelYaw() {
    const Engine::Transform* model = LevelManager::Instance().ModelRoot();
    if (!model) return 0;
    const Engine::Vec3 ahead = model->TransformDirection({0, 0, 1});
    return std::atan2(ahead.x, ahead.z);
}

// Cosine of the angle round the up axis between the camera's bearing and the mean bearing of the
// dirt still on the model; 1 when there is none or no camera.
float DirtBearingCosine() {
    auto* handler = GameLogic::Flux::FluxHandler::Instance();
    const Engine::Camera* cam = Engine::Camera::Main();
    if (!handler || !cam) return 1;
    std::vector<Engine::Vec3> pieces;
    handler->AttachedPieces(pieces);
    float sx = 0, sz = 0;
    for (const Engine::Vec3& p : pieces) {
        const float length = std::hypot(p.x, p.z);
        if (length < 1e-4f) continue;
        sx += p.x / length;
        sz += p.z / length;
    }
    const Engine::Vec3 eye = cam->transform()->Position();
    const float dirt = std::hypot(sx, sz), camera = std::hypot(eye.x, eye.z);
    if (dirt < 1e-4f || camera < 1e-4f) return 1;
    return (sx * eye.x + sz * eye.z) / (dirt * camera);
}

}  // namespace

void Autoplay::PlayTowardsTurnHint(uint64_t frame) {
    // The model's turn since the last look, unwrapped (it turns far less than half a round
    // between two looks).
    const float yaw = ModelYaw();
    if (_hintYawKnown) _hintTurned += std::fabs(std::remainder(yaw - _hintYaw, 6.2831853f));
    _hintYaw = yaw;
    _hintYawKnown = true;
    if (_hintStep != HintStep::PlayOn && WashedShare() >= LevelGuide::kIdleFromShare) {
        // Too far on for the hint: the level is played as usual.
        Engine::Log::Info("Turn hint: the level is too far on for it; playing on", kTag);
        _hintStep = HintStep::PlayOn;
    }
    switch (_hintStep) {
        case HintStep::PlayOn:
            Sweep(frame);
            return;
        case HintStep::Wash:
            if (WashedShare() < kWashShare && _hintTurned < kMostWashTurn) {
                QueueSweep(frame, kWashSide, kWashDragFrames);
                return;
            }
            // Let go: the gun stays out at the side, so the model coasts on, and nothing more
            // is sprayed.
            _hintStep = HintStep::Coast;
            _hintSince = frame;
            return;
        case HintStep::Coast: {
            if (frame - _hintSince > kCoastFrames) {
                _hintStep = HintStep::Wash;
                _hintTurned = 0;
                return;
            }
            if (DirtBearingCosine() > kBackCosine) {
                _busyUntil = frame + kLookEveryFrames;
                return;
            }
            // Back to the middle, the jet over the top of the model, then let go: the model
            // stands still with its clean side to the player.
            const float w = static_cast<float>(Engine::Renderer::Instance().WindowWidth());
            const float h = static_cast<float>(Engine::Renderer::Instance().WindowHeight());
            const DragBand band = GunBand(w, h);
            const Engine::Vec2 centre{w * 0.5f, h * 0.1f - band.lowY};
            const Engine::Vec2 to{0, band.highY};
            TakeTheGunsPose();
            Drag(frame, centre + _pose, centre + to, static_cast<int>(kBackToMiddleFrames));
            _pose = to;
            _hintStep = HintStep::Wait;
            _hintSince = frame;
            Engine::Log::Info("Turn hint: the clean side faces the player; waiting", kTag);
            return;
        }
        case HintStep::Wait:
            if (frame - _hintSince < kWaitFrames) {
                _busyUntil = frame + kLookEveryFrames;
                return;
            }
            // Pieces still in view: one more short drag, then round to the back again.
            Engine::Log::Info("Turn hint: not shown; washing on", kTag);
            QueueSweep(frame, kWashSide, kWashDragFrames);
            _hintStep = HintStep::Coast;
            _hintSince = frame;
            return;
    }
}

}  // namespace App
