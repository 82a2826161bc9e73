#include "autoplay/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <sstream>

#include "engine/log/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/time/GameClock.h"
#include "engine/ui/RectTransform.h"
#include "java/desktop/DesktopSdk.h"
#include "levels/ILevelWorld.h"
#include "levels/LevelControlBase.h"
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
// A chase of the near-side pieces that washes nothing off for this long (game seconds) gives way
// to the round of sides for kRoundSeconds. Pieces on a rim or a face the jet meets edge-on glow in
// view, yet the chase's small offset only rocks the model to and fro and never brings them round
// to face the jet: at some frame rates the chase and the turn it causes cancel out for good.
constexpr float kChaseSeconds = 4.0f;
constexpr float kRoundSeconds = 8.0f;
// Looks at an offer, a prize and an ad before acting on it.
constexpr uint64_t kOfferLookFrames = 60;
constexpr uint64_t kPrizeLookFrames = 100;
constexpr uint64_t kAdLookFrames = 45;

const char* CanvasOf(const char* screen) {
    const std::string s = screen;
    if (s == "MenuUI") return "BottomCanvas";
    if (s == "GameUI" || s == "GameOverUI") return "MiddleCanvas";
    return "TopCanvas";
}

}  // namespace

bool AutoplayOptions::ParseHold(const std::string& text) {
    const size_t colon = text.find(':');
    holdScreen = text.substr(0, colon);
    holdCount = 1;
    if (holdScreen.empty()) return false;
    if (colon == std::string::npos) return true;
    const std::string n = text.substr(colon + 1);
    if (n.empty() || n.size() > 6 || n.find_first_not_of("0123456789") != std::string::npos)
        return false;
    holdCount = std::stoi(n);
    return holdCount >= 1;
}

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

Autoplay::DragBand Autoplay::GunBand(float w, float h) {
    // The gun's own ranges (the start scene sets them), else the scene's defaults.
    float share = kScreenShare, tiltMin = -18.0f, tiltMax = 21.0f;
    if (const WaterGun* gun = LevelManager::Instance().Gun();
        gun && gun->ActorRotRange.Width() > 0 && gun->Screenfactor > 0) {
        share = gun->Screenfactor;
        tiltMin = gun->ActorRotRange.min;
        tiltMax = gun->ActorRotRange.max;
    }
    // Staying just inside the band keeps the clamp out of the way, so the pose is exactly what
    // the finger did.
    const float width = tiltMax - tiltMin;
    return {0.5f * share * w * 0.97f, share * h * tiltMin / width * 0.97f,
            share * h * tiltMax / width * 0.97f};
}

namespace {

// The jet's pitch (degrees, up positive) from the gun to a spot at `height` that lies `across`
// from the model's up axis on the gun's side, less the fixed aim of the gun holder's parent:
// the rig tilt that points the jet there.
float TiltTowards(const WaterGun& gun, float height, float across) {
    const Engine::Vec3 rig = gun.ActorTrans->Position();
    float aimPitch = 0;
    if (gun.GunTrans && gun.GunTrans->Parent() && gun.GunTrans->Parent() != gun.ActorTrans.Get())
        aimPitch = std::remainder(gun.GunTrans->Parent()->LocalEulerAngles().x, 360.0f);
    return std::atan2(height - rig.y, rig.z - across) / Engine::kDeg2Rad - aimPitch;
}

}  // namespace

Autoplay::TiltAim Autoplay::AimTilt() {
    LevelManager& levels = LevelManager::Instance();
    const WaterGun* gun = levels.Gun();
    if (!gun || !gun->ActorTrans || gun->ActorRotRange.Width() <= 0) return {};
    const GunRange range = gun->ActorRotRange;
    auto share = [&](float tilt) {
        return std::clamp((tilt - range.min) / range.Width(), 0.0f, 1.0f);
    };
    // A player sweeps the jet over what there is to wash: while the guide shows the last pieces,
    // the rows they sit in (the pitch to each, taken as if it faced the gun); before that, the
    // model from its foot to its top, as it stands on the screen.
    const std::span<const Engine::Vec3> pieces = levels.Guide().On() && levels.World()
                                                     ? levels.World()->GuidePieces()
                                                     : std::span<const Engine::Vec3>{};
    float low = 1, high = 0;
    if (!pieces.empty()) {
        for (const Engine::Vec3& p : pieces) {
            const float t = share(TiltTowards(*gun, p.y, std::sqrt(p.x * p.x + p.z * p.z)));
            low = std::min(low, t);
            high = std::max(high, t);
        }
        constexpr float kRowMargin = 0.08f;
        return {std::max(0.0f, low - kRowMargin), std::min(1.0f, high + kRowMargin)};
    }
    const Engine::GameObject* model =
        levels.LvControl_Current() ? levels.LvControl_Current()->LvModel() : nullptr;
    if (!model) return {};
    if (model != _shapeOf) {
        // The model's height and girth, once per level: the turn about the up axis keeps both.
        _shapeOf = model;
        _shape = {};
        bool any = false;
        double sum = 0;
        size_t count = 0;
        for (const Engine::MeshFilter* filter :
             model->GetComponentsInChildren<Engine::MeshFilter>(false)) {
            if (!filter->mesh) continue;
            const Engine::Transform* t = filter->transform();
            for (const Engine::Vec3& local : filter->mesh->positions) {
                const Engine::Vec3 p = t->TransformPoint(local);
                const float across = std::sqrt(p.x * p.x + p.z * p.z);
                if (!any) _shape = {p.y, p.y, across};
                any = true;
                _shape.bottom = std::min(_shape.bottom, p.y);
                _shape.top = std::max(_shape.top, p.y);
                _shape.girth = std::max(_shape.girth, across);
                sum += across;
                ++count;
            }
        }
        if (!any) _shapeOf = nullptr;
        if (count > 0) _shape.meanAcross = static_cast<float>(sum / static_cast<double>(count));
    }
    if (!_shapeOf) return {};
    // On a slender model the jet passes beside it when the gun is far out: the round of sides
    // keeps within about twice the model's mean distance from its axis.
    const float halfShift = 0.5f * std::abs(gun->GunPosRangeX.Width());
    _sideScale =
        halfShift > 0 ? std::clamp(2.0f * _shape.meanAcross / halfShift, 0.5f, 1.0f) : 1.0f;
    // From the jet on the model's foot at its front to the jet across its top, a little past
    // both so the edges are washed too.
    constexpr float kModelMargin = 0.05f;
    low = share(TiltTowards(*gun, _shape.bottom, _shape.girth));
    high = share(TiltTowards(*gun, _shape.top, 0));
    if (high < low) std::swap(low, high);
    return {std::max(0.0f, low - kModelMargin), std::min(1.0f, high + kModelMargin)};
}

std::optional<float> Autoplay::ChaseSide() const {
    LevelManager& levels = LevelManager::Instance();
    const WaterGun* gun = levels.Gun();
    if (!levels.World() || !gun || gun->GunPosRangeX.Width() == 0) return std::nullopt;
    // With most of the last pieces on the near side, the player moves the jet onto them: the
    // jet meets the model about where the rig stands sideways, so the gun goes over to their
    // average across the screen. The model then turns them the way the gun went, and the jet
    // follows them rather than waiting for them to come round.
    float across = 0;
    int front = 0;
    for (const Engine::Vec3& p : levels.World()->GuidePieces()) {
        if (p.z < 0) continue;
        across += p.x;
        ++front;
    }
    if (front == 0) return std::nullopt;
    const float halfShift = 0.5f * std::abs(gun->GunPosRangeX.Width());
    return std::clamp(across / static_cast<float>(front) / halfShift, -0.9f, 0.9f);
}

Engine::Vec2 Autoplay::SweepPose(uint64_t t, const DragBand& band, const TiltAim& aim,
                                 std::optional<float> hold, uint64_t t0, float fromSide) const {
    const float ft = static_cast<float>(t);
    const float wobble = 0.15f * std::sin(ft * kTwoPi / kWobbleFrames);
    float side = 0;
    if (hold) {
        // Held at the side the player chose for this drag, eased over from where the gun was.
        const float into = static_cast<float>(t - t0);
        const float ease = std::clamp(into / kSideEaseFrames, 0.0f, 1.0f);
        const float target = *hold;
        side = fromSide + (target - fromSide) * ease * ease * (3 - 2 * ease) + wobble;
    } else {
        // Side: held at one level for a stretch (the farther out, the faster the model turns),
        // then eased over to the next one, with a small wobble so the jet also crosses the model.
        const uint64_t stretch = t / kSideHoldFrames;
        const float into = static_cast<float>(t % kSideHoldFrames);
        const float from = kSides[stretch % std::size(kSides)];
        const float to = kSides[(stretch + 1) % std::size(kSides)];
        const float ease =
            std::clamp((into - (kSideHoldFrames - kSideEaseFrames)) / kSideEaseFrames, 0.0f, 1.0f);
        side = (from + (to - from) * ease * ease * (3 - 2 * ease)) * _sideScale;
        // Coming back from a guided drag, the finger glides over rather than jumping.
        const float back = std::clamp(static_cast<float>(t - t0) / kSideEaseFrames, 0.0f, 1.0f);
        side = fromSide + (side - fromSide) * back + wobble;
    }
    // Tilt: a triangle wave over the aimed part of the range, bottom to top and back.
    const float phase = std::fmod(ft / kTiltFrames, 1.0f);
    const float wave = phase < 0.5f ? phase * 2 : 2 - phase * 2;
    const float tilt = aim.low + (aim.high - aim.low) * wave;
    return {std::clamp(side, -1.0f, 1.0f) * band.halfX,
            band.lowY + (band.highY - band.lowY) * tilt};
}

void Autoplay::TakeTheGunsPose() {
    // The gun, not the last drag, says where the next drag starts from: the gun goes back to its
    // rest pose between two levels, and a level reached by "Next" starts while the player's tap
    // is still under way, so the player may never look at the moment in between. A drag that
    // started from a remembered pose would then sweep the tilt over the wrong rows for the
    // whole level (a house's low walls never in the jet's reach), and every clamp at the range's
    // ends would shift it further.
    const WaterGun* gun = LevelManager::Instance().Gun();
    if (!gun) return;
    const Engine::Vec3 pose = gun->MousePosDelta();
    _pose = {pose.x, pose.y};
}

void Autoplay::Drag(uint64_t frame, Engine::Vec2 from, Engine::Vec2 to, int frames) {
    Engine::Input::Instance().QueueDrag(frame + 1, from, to, frames);
    _busyUntil = frame + 3 + static_cast<uint64_t>(frames);
}

void Autoplay::Sweep(uint64_t frame) {
    // A player who sees the guide's arrow pushes the gun that way for the next drag.
    const LevelGuide& guide = LevelManager::Instance().Guide();
    const int guided = static_cast<int>(guide.Side());
    std::optional<float> hold;
    if (guided != 0) {
        // Out to the arrow's side, where the model turns fast; on a slender model no farther
        // than the round of sides goes, so the jet stays on the model as the pieces come round.
        ++_guidedDrags;
        hold = 0.85f * static_cast<float>(guided) * _sideScale;
    } else if (guide.On()) {
        hold = ChaseOrRound();
    }
    QueueSweep(frame, hold, kSweepFrames);
}

std::optional<float> Autoplay::ChaseOrRound() {
    const float now = Engine::GameClock::Time();
    if (now < _roundUntil) return std::nullopt;
    const std::optional<float> chase = ChaseSide();
    if (!chase) {
        _chaseSince = -1;
        return std::nullopt;
    }
    const LevelControlBase* control = LevelManager::Instance().LvControl_Current();
    const int32_t released = control ? control->CleanDirtCount() : 0;
    if (_chaseSince < 0 || released != _chaseReleased) {
        _chaseSince = now;
        _chaseReleased = released;
    } else if (now - _chaseSince >= kChaseSeconds) {
        // The round of sides turns the model both ways at several speeds, which brings such
        // pieces round to face the jet; the chase starts afresh after it.
        _roundUntil = now + kRoundSeconds;
        _chaseSince = -1;
        return std::nullopt;
    }
    return chase;
}

void Autoplay::QueueSweep(uint64_t frame, std::optional<float> hold, int frames) {
    // The finger goes down where the current pose puts it (the middle of the screen plus the
    // offset), so it stays on the screen and off the bars at the top and the bottom; the gun
    // follows the finger's movement from there, starting from the pose it keeps.
    // The band starts a tenth of the height above the bottom and ends at 0.8 of it (the band
    // is 0.7 of the height tall), clear of the banner and of the title and bar at the top.
    TakeTheGunsPose();
    const float w = static_cast<float>(Engine::Renderer::Instance().WindowWidth());
    const float h = static_cast<float>(Engine::Renderer::Instance().WindowHeight());
    const DragBand band = GunBand(w, h);
    const Engine::Vec2 centre{w * 0.5f, h * 0.1f - band.lowY};
    const Engine::Vec2 down = centre + _pose;
    const float fromSide = band.halfX > 0 ? _pose.x / band.halfX : 0.0f;
    const TiltAim aim = AimTilt();
    Engine::Input& input = Engine::Input::Instance();
    input.QueueScripted({frame + 1, Engine::PointerPhase::Down, down});
    Engine::Vec2 at = down;
    for (int i = 1; i <= frames; ++i) {
        const Engine::Vec2 pose = SweepPose(_playFrames + static_cast<uint64_t>(i), band, aim, hold,
                                            _playFrames, fromSide);
        at = down + (pose - _pose);
        input.QueueScripted({frame + 1 + static_cast<uint64_t>(i), Engine::PointerPhase::Move, at});
    }
    _pose = at - down + _pose;
    _playFrames += static_cast<uint64_t>(frames) + kLiftFrames;
    input.QueueScripted({frame + 2 + static_cast<uint64_t>(frames), Engine::PointerPhase::Up, at});
    _busyUntil = frame + 2 + static_cast<uint64_t>(frames) + kLiftFrames;
    ++_drags;
}

bool Autoplay::Looked(const std::string& key, uint64_t frame, uint64_t frames) {
    if (_lookKey != key) {
        _lookKey = key;
        _lookSince = frame;
    }
    return frame - _lookSince >= frames;
}

bool Autoplay::CheckHold() {
    if (_options.holdScreen.empty()) return false;
    const bool showing = _options.HoldsAtTurnHint()
                             ? LevelManager::Instance().Guide().Hint()
                             : UIManager::Instance().IsTheUIShowing(_options.holdScreen);
    if (showing && !_holdShowing) ++_holdSeen;
    _holdShowing = showing;
    if (showing && _holdSeen >= _options.holdCount) {
        Engine::Log::Info("Holding at " + _options.holdScreen, kTag);
        _stopped = true;
    }
    return _stopped;
}

bool Autoplay::HandleFullScreenAd(uint64_t frame) {
    auto sdk = Engine::Java::Desktop::InstalledDesktopSdk();
    if (!sdk || sdk->Overlays().FullScreen().empty()) return false;
    const Engine::Java::Desktop::FullScreenOverlay& top = sdk->Overlays().FullScreen().back();
    if (top.kind == Engine::Java::Desktop::OverlayKind::RewardedVideo) {
        // Watched to the end; the wait for its reward starts again when it closes.
        if (_lookKey == "video") _lookSince = frame;
        return true;
    }
    if (!Looked("interstitial", frame, kAdLookFrames)) return true;
    const float w = static_cast<float>(Engine::Renderer::Instance().WindowWidth());
    const float h = static_cast<float>(Engine::Renderer::Instance().WindowHeight());
    const Engine::Java::Desktop::NormRect b =
        top.button.Empty() ? top.close : top.button;  // the card's big close button
    Tap(frame, {(b.x + b.w * 0.5f) * w, (1.0f - (b.y + b.h * 0.5f)) * h});
    ++_interstitials;
    _lookKey.clear();
    return true;
}

bool Autoplay::HandleRewardScreens(uint64_t frame) {
    UIManager& ui = UIManager::Instance();
    if (ui.IsTheUIShowing("GetRewardUI")) {
        if (!Looked("prize", frame, kPrizeLookFrames)) return true;
        if (auto at = WidgetCenter("GetRewardUI", "Close")) {
            Tap(frame, *at);
            ++_prizes;
            _lookKey.clear();
        }
        return true;
    }
    const char* window = ui.IsTheUIShowing("SurpriseSkinUI") ? "SurpriseSkinUI"
                         : ui.IsTheUIShowing("LuckyBoxUI")   ? "LuckyBoxUI"
                                                             : nullptr;
    if (!window) {
        _openWindow.clear();
        return false;
    }
    if (_openWindow != window) {
        // A new window: the player decides once what to do with it.
        _openWindow = window;
        ++_rewardWindows;
        _videoTapped = false;
        const bool lucky = _openWindow == "LuckyBoxUI";
        _watchThisWindow = !lucky || (_luckyBoxes++ % 2) == 1;
        _lookKey.clear();
    }
    // A tap that found no video (it came while the window was still popping in, say) is
    // tried again.
    if (_videoTapped && Looked("video", frame, 2 * kOfferLookFrames)) _videoTapped = false;
    if (_watchThisWindow && !_videoTapped) {
        if (!Looked("offer", frame, kOfferLookFrames)) return true;
        if (auto at = WidgetCenter(window, "Image/ADGet")) {
            Tap(frame, *at);
            if (_lookKey == "offer") ++_videosWatched;  // retries are not counted again
            _videoTapped = true;
            _lookKey.clear();
            Looked("video", frame, 0);
            return true;
        }
        // No video to watch: give up like the others.
        _watchThisWindow = false;
    }
    if (!_watchThisWindow) {
        if (auto at = WidgetCenter(window, "Image/Close")) {
            Tap(frame, *at);
            ++_windowsGivenUp;
        }
    }
    return true;
}

void Autoplay::Tick(uint64_t frame) {
    if (_stopped || CheckHold() || frame < _busyUntil || Engine::Input::Instance().IsTouching())
        return;
    LevelManager& levels = LevelManager::Instance();
    UIManager& ui = UIManager::Instance();
    // Ads and reward windows sit above everything else: the level that may be starting behind
    // them, and the shop (an interstitial held back during the result's coin flight may open
    // once the player is in the shop; while it shows, the game takes no touch, so a player
    // tapping the shop's Back under it would wait for ever).
    if (HandleFullScreenAd(frame) || HandleRewardScreens(frame)) return;
    if (_options.shop && ShopTick(frame)) return;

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
        if (_options.shop && VisitShop(frame)) return;
        if (VisitLevelLists(frame)) return;
        if (auto at = WidgetCenter("MenuUI", "StartGame")) {
            Tap(frame, *at);
            ++_starts;
            _menuSince = 0;
            _visit = Visit::None;
        }
        return;
    }
    _menuSince = 0;
    // A new level: the count of pieces washed off starts again from 0. A level reached by "Next"
    // may already be in play when the player first looks, without a moment out of play between.
    const LevelControlBase* control = levels.LvControl_Current();
    const int32_t released = control ? control->CleanDirtCount() : 0;
    const bool playing = levels.LevelState() == ELevelState::Play;
    if (!playing || released < _lastReleased) StartOfLevel();
    _lastReleased = playing ? released : -1;
    if (!playing) return;
    if (_options.HoldsAtTurnHint())
        PlayTowardsTurnHint(frame);
    else
        Sweep(frame);
}

void Autoplay::StartOfLevel() {
    _playFrames = 0;
    _chaseSince = -1;
    _chaseReleased = -1;
    _roundUntil = 0;
    _hintStep = HintStep::Wash;
    _hintTurned = 0;
    _hintYawKnown = false;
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
