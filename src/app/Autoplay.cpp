#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <sstream>

#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "levels/LevelManager.h"
#include "levels/gun/WaterGun.h"
#include "ui/framework/UIManager.h"

namespace App {
namespace {

constexpr const char* kTag = "Autoplay";
// A person's pace: a short look before pressing, a few frames between a press and a release.
constexpr uint64_t kMenuPauseFrames = 40;
constexpr uint64_t kTapHoldFrames = 3;
constexpr int kSweepFrames = 240;    // one drag
constexpr uint64_t kLiftFrames = 4;  // finger off the screen between two drags
constexpr float kScreenShare =
    0.7f;  // the gun's Screenfactor: share of the screen a full drag spans
constexpr float kTwoPi = 6.2831853f;
// The gun's side (share of its sideways reach) in turn, each held for a stretch: out to both
// sides, near and far, so the model turns both ways at several speeds.
constexpr float kSides[] = {0.9f, 0.45f, -0.75f, 1.0f, -0.35f, -1.0f, 0.6f, -0.55f};
constexpr uint64_t kSideHoldFrames = 330;
constexpr float kSideEaseFrames = 60;
constexpr float kWobbleFrames = 70;
constexpr float kTiltFrames = 84;  // one tilt up and down
// Guided drags: a move to the aimed pose, then a hold on it with a small wobble.
constexpr int kChaseMoveFrames = 14;
constexpr int kChaseHoldFrames = 36;
constexpr int kAimSteps = 13;          // poses tried across each axis
constexpr float kCleanReach = 0.283f;  // the washing world's release distance

const char* CanvasOf(const char* screen) {
    const std::string s = screen;
    if (s == "MenuUI") return "BottomCanvas";
    if (s == "GameUI" || s == "GameOverUI") return "MiddleCanvas";
    return "TopCanvas";
}

}  // namespace

Autoplay::Autoplay(AutoplayOptions options) : _options(options) {
    using Settings = AutoplayOptions::Settings;
    if (options.settings == Settings::None) return;
    _menuTaps.push_back({"SettingUI", "Gear"});
    if (options.settings == Settings::Toggle) {
        _menuTaps.push_back({"SettingUI", "OptionRoot/Music"});
        _menuTaps.push_back({"SettingUI", "OptionRoot/Vibrate"});
        _menuTaps.push_back({"SettingUI", "OptionRoot/Panel/Close"});
    } else {
        _stopAfterMenuTaps = true;
    }
}

std::optional<Engine::Vec2> Autoplay::WidgetCenter(const char* screen, const char* path) const {
    Engine::Scene* scene = Engine::Scene::Active();
    if (!scene || !UIManager::Instance().IsTheUIShowing(screen)) return std::nullopt;
    const std::string full = std::string("/UIRoot/") + CanvasOf(screen) + "/" + screen + "/" + path;
    Engine::GameObject* go = scene->Find(full);
    if (!go || !go->ActiveInHierarchy()) return std::nullopt;
    auto* rect = go->GetComponent<Engine::UI::RectTransform>();
    if (!rect) return std::nullopt;
    return rect->WorldBounds().Center();
}

void Autoplay::Tap(uint64_t frame, Engine::Vec2 at) {
    Engine::Input& input = Engine::Input::Instance();
    input.QueueScripted({frame + 1, Engine::PointerPhase::Down, at});
    input.QueueScripted({frame + 1 + kTapHoldFrames, Engine::PointerPhase::Up, at});
    _busyUntil = frame + 2 + kTapHoldFrames;
}

Engine::Vec2 Autoplay::SweepPose(uint64_t t, float w, float h) const {
    // The gun's reach is a band of drag offsets: sideways +-0.5 x 0.7 of the width, tilt from
    // -30/39 to +9/39 of 0.7 of the height (the start scene's tilt range). Staying just inside it
    // keeps the clamp out of the way, so the pose is exactly what the finger did.
    const float halfX = 0.5f * kScreenShare * w * 0.97f;
    const float lowY = -kScreenShare * h * 30.0f / 39.0f * 0.97f;
    const float highY = kScreenShare * h * 9.0f / 39.0f * 0.97f;
    const float ft = static_cast<float>(t);
    // Side: held at one level for a stretch (the farther out, the faster the model turns), then
    // eased over to the next one, with a small wobble so the jet also crosses the model.
    const uint64_t stretch = t / kSideHoldFrames;
    const float into = static_cast<float>(t % kSideHoldFrames);
    const float from = kSides[stretch % std::size(kSides)];
    const float to = kSides[(stretch + 1) % std::size(kSides)];
    const float ease =
        std::clamp((into - (kSideHoldFrames - kSideEaseFrames)) / kSideEaseFrames, 0.0f, 1.0f);
    const float side = from + (to - from) * ease * ease * (3 - 2 * ease) +
                       0.15f * std::sin(ft * kTwoPi / kWobbleFrames);
    // Tilt: a triangle wave over the whole range, bottom to top and back.
    const float phase = std::fmod(ft / kTiltFrames, 1.0f);
    const float tilt = phase < 0.5f ? phase * 2 : 2 - phase * 2;
    return {std::clamp(side, -1.0f, 1.0f) * halfX, lowY + (highY - lowY) * tilt};
}

std::optional<Engine::Vec2> Autoplay::GuidedPose(float w, float h) const {
    LevelManager& levels = LevelManager::Instance();
    const ILevelWorld* world = levels.World();
    const WaterGun* gun = levels.Gun();
    if (!levels.Guide().On() || !world || !gun) return std::nullopt;
    const std::span<const Engine::Vec3> pieces = world->GuidePieces();
    Engine::Transform* rig = gun->ActorTrans.Get();
    Engine::Transform* holder = gun->GunTrans.Get();
    Engine::Transform* nozzle = gun->WaterParent.Get();
    if (pieces.empty() || !rig || !holder || !nozzle || !holder->Parent()) return std::nullopt;

    // The jet for a drag offset, composed as the gun's step would pose it: the rig's parent, the
    // rig's tilt and shift, the fixed nodes down to the holder, the holder's yaw and roll, the
    // fixed nodes down to the nozzle.
    const float share = kScreenShare;
    const Engine::Mat4 rigParent =
        rig->Parent() ? rig->Parent()->LocalToWorldMatrix() : Engine::Mat4::Identity();
    const Engine::Mat4 toHolderParent =
        rig->WorldToLocalMatrix() * holder->Parent()->LocalToWorldMatrix();
    const Engine::Mat4 toNozzle = holder->WorldToLocalMatrix() * nozzle->LocalToWorldMatrix();
    const Engine::Vec3 rigRest = rig->LocalPosition();
    const Engine::Vec3 holderPos = holder->LocalPosition();
    const uint32_t mask = Engine::Layers::GetMask({WaterGun::kHitLayer});
    auto jetHit = [&](Engine::Vec2 pose, Engine::Vec3& hit) {
        const float tilt = pose.y * gun->ActorRotRange.Width() / (share * h);
        const float shift = pose.x * gun->GunPosRangeX.Width() / (share * w);
        const float yaw = pose.x * gun->GunRotRangeY.Width() / (share * w);
        const float roll = -pose.x * gun->GunRotRangeZ.Width() / (share * w);
        const Engine::Mat4 rigW =
            rigParent * Engine::Mat4::TRS({shift, rigRest.y, rigRest.z},
                                          Engine::Quat::FromEuler(tilt, 0, 0), {1, 1, 1});
        const Engine::Mat4 holderW =
            rigW * toHolderParent *
            Engine::Mat4::TRS(holderPos, Engine::Quat::FromEuler(0, yaw, roll), {1, 1, 1});
        const Engine::Mat4 jet = holderW * toNozzle;
        Engine::Vec3 dir = jet.MultiplyVector({0, 0, -1});
        const float len = dir.Length();
        if (len <= 0) return false;
        Engine::RaycastHit result;
        if (!Engine::Physics::Raycast(jet.MultiplyPoint({0, 0, 0}), dir / len, WaterGun::kRayLength,
                                      mask, result))
            return false;
        hit = result.point;
        return true;
    };

    const float halfX = 0.5f * share * w * 0.97f;
    const float lowY = share * h * gun->ActorRotRange.min / gun->ActorRotRange.Width() * 0.97f;
    const float highY = share * h * gun->ActorRotRange.max / gun->ActorRotRange.Width() * 0.97f;
    int bestCount = 0;
    Engine::Vec2 best{};
    for (int i = 0; i < kAimSteps; ++i) {
        for (int j = 0; j < kAimSteps; ++j) {
            const Engine::Vec2 pose{-halfX + 2 * halfX * i / (kAimSteps - 1),
                                    lowY + (highY - lowY) * j / (kAimSteps - 1)};
            Engine::Vec3 hit;
            if (!jetHit(pose, hit)) continue;
            int count = 0;
            for (const Engine::Vec3& p : pieces)
                count += (p - hit).SqrLength() < kCleanReach * kCleanReach;
            // Ties go to the pose nearer the middle: the model turns slower under it.
            if (count > bestCount ||
                (count == bestCount && count > 0 && std::abs(pose.x) < std::abs(best.x))) {
                bestCount = count;
                best = pose;
            }
        }
    }
    if (bestCount > 0) return best;
    // Nothing in reach from here: push the way the arrow points (or keep turning one way), the
    // tilt sweeping so the pieces coming round meet the jet.
    const EGuideSide side = levels.Guide().Side();
    const float toward = side == EGuideSide::Left ? -1.0f : 1.0f;
    const float phase = std::fmod(static_cast<float>(_playFrames) / kTiltFrames, 1.0f);
    return Engine::Vec2{toward * halfX, lowY + (highY - lowY) * phase};
}

void Autoplay::Chase(uint64_t frame, Engine::Vec2 target) {
    const float w = static_cast<float>(Engine::Renderer::Instance().WindowWidth());
    const float h = static_cast<float>(Engine::Renderer::Instance().WindowHeight());
    const Engine::Vec2 centre{w * 0.5f, h * 0.64f};
    const Engine::Vec2 down = centre + _pose;
    Engine::Input& input = Engine::Input::Instance();
    input.QueueScripted({frame + 1, Engine::PointerPhase::Down, down});
    Engine::Vec2 at = down;
    const int frames = kChaseMoveFrames + kChaseHoldFrames;
    for (int i = 1; i <= frames; ++i) {
        const float t = std::min(1.0f, static_cast<float>(i) / kChaseMoveFrames);
        const float ease = t * t * (3 - 2 * t);
        const float wobble = 0.02f * w * std::sin(static_cast<float>(i) * kTwoPi / 24.0f);
        const Engine::Vec2 pose = _pose + (target - _pose) * ease + Engine::Vec2{wobble, 0};
        at = down + (pose - _pose);
        input.QueueScripted({frame + 1 + static_cast<uint64_t>(i), Engine::PointerPhase::Move, at});
    }
    _pose = at - down + _pose;
    _playFrames += static_cast<uint64_t>(frames) + kLiftFrames;
    input.QueueScripted({frame + 2 + static_cast<uint64_t>(frames), Engine::PointerPhase::Up, at});
    _busyUntil = frame + 2 + static_cast<uint64_t>(frames) + kLiftFrames;
    ++_drags;
}

void Autoplay::Sweep(uint64_t frame) {
    // The finger goes down where the current pose puts it (the middle of the screen plus the
    // offset), so it stays on the screen and off the bars at the top and the bottom; the gun
    // follows the finger's movement from there, starting from the pose it keeps.
    const float w = static_cast<float>(Engine::Renderer::Instance().WindowWidth());
    const float h = static_cast<float>(Engine::Renderer::Instance().WindowHeight());
    const Engine::Vec2 centre{w * 0.5f, h * 0.64f};
    const Engine::Vec2 down = centre + _pose;
    Engine::Input& input = Engine::Input::Instance();
    input.QueueScripted({frame + 1, Engine::PointerPhase::Down, down});
    Engine::Vec2 at = down;
    for (int i = 1; i <= kSweepFrames; ++i) {
        const Engine::Vec2 pose = SweepPose(_playFrames + static_cast<uint64_t>(i), w, h);
        at = down + (pose - _pose);
        input.QueueScripted({frame + 1 + static_cast<uint64_t>(i), Engine::PointerPhase::Move, at});
    }
    _pose = at - down + _pose;
    _playFrames += kSweepFrames + kLiftFrames;
    input.QueueScripted({frame + 2 + kSweepFrames, Engine::PointerPhase::Up, at});
    _busyUntil = frame + 2 + kSweepFrames + kLiftFrames;
    ++_drags;
}

void Autoplay::Tick(uint64_t frame) {
    if (_stopped || frame < _busyUntil || Engine::Input::Instance().IsTouching()) return;
    LevelManager& levels = LevelManager::Instance();
    UIManager& ui = UIManager::Instance();

    if (ui.IsTheUIShowing("GameOverUI")) {
        const bool back =
            _options.backEvery > 0 && (_results % _options.backEvery) == _options.backEvery - 1;
        if (auto at = WidgetCenter("GameOverUI", back ? "Back" : "Next")) {
            Tap(frame, *at);
            ++_results;
        }
        return;
    }
    if (ui.IsTheUIShowing("MenuUI") && levels.LevelState() == ELevelState::LoadComplete) {
        if (_menuSince == 0) _menuSince = frame;
        if (frame - _menuSince < kMenuPauseFrames) return;
        if (!_menuTaps.empty()) {
            const auto [screen, path] = _menuTaps.front();
            _menuTaps.erase(_menuTaps.begin());
            if (auto at = WidgetCenter(screen, path)) {
                Tap(frame, *at);
                _busyUntil += kMenuPauseFrames / 2;  // a look at what the tap did
            } else {
                Engine::Log::Error(std::string("No ") + screen + "/" + path + " to tap", kTag);
            }
            if (_menuTaps.empty() && _stopAfterMenuTaps) _stopped = true;
            return;
        }
        if (auto at = WidgetCenter("MenuUI", "StartGame")) {
            Tap(frame, *at);
            ++_starts;
            _menuSince = 0;
        }
        return;
    }
    _menuSince = 0;
    if (levels.LevelState() == ELevelState::Play) {
        const float w = static_cast<float>(Engine::Renderer::Instance().WindowWidth());
        const float h = static_cast<float>(Engine::Renderer::Instance().WindowHeight());
        if (const auto target = GuidedPose(w, h))
            Chase(frame, *target);
        else
            Sweep(frame);
    } else {
        // Completion and leaving put the gun back to its rest pose before the next level.
        _pose = {};
        _playFrames = 0;
    }
}

namespace TouchScript {

bool Load(const std::filesystem::path& file, std::vector<Engine::ScriptedPointerEvent>& out) {
    std::ifstream in(file);
    if (!in) {
        Engine::Log::Error("Touch script " + file.string() + " cannot be read", kTag);
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        uint64_t frame = 0;
        std::string phase;
        float x = 0, y = 0;
        Engine::ScriptedPointerEvent e;
        if (!(fields >> frame >> phase >> x >> y) || !std::isfinite(x) || !std::isfinite(y) ||
            (phase != "down" && phase != "move" && phase != "up")) {
            Engine::Log::Error("Touch script " + file.string() + ", line " +
                                   std::to_string(number) + ": expected \"FRAME down|move|up X Y\"",
                               kTag);
            return false;
        }
        e.frame = frame;
        e.phase = phase == "down"   ? Engine::PointerPhase::Down
                  : phase == "move" ? Engine::PointerPhase::Move
                                    : Engine::PointerPhase::Up;
        e.position = {x, y};
        out.push_back(e);
    }
    return true;
}

}  // namespace TouchScript

TouchRecorder::TouchRecorder(const std::filesystem::path& file) : _out(file) {
    if (!_out) Engine::Log::Error("Touch recording " + file.string() + " cannot be written", kTag);
}

void TouchRecorder::Tick(uint64_t frame) {
    const Engine::Input& in = Engine::Input::Instance();
    if (!_out || !in.IsMove()) return;
    const Engine::Vec2 p = in.Position();
    auto line = [&](const char* phase) {
        _out << frame << ' ' << phase << ' ' << p.x << ' ' << p.y << '\n';
    };
    if (in.IsDown()) line("down");
    if (!in.IsDown() && !in.IsUp() && (!_last || _last->x != p.x || _last->y != p.y)) line("move");
    if (in.IsUp()) line("up");
    _last = p;
    _out.flush();
}

}  // namespace App
