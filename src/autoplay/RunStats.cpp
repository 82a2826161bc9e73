/*
 * Measures a running game and prints the figures to stdout. FrameStats brackets the work of a
 * frame: FrameStart takes the clocks, UpdateDone stores the differences, and Print reduces the
 * collected samples to means and medians. LevelStats has no events to listen to; Tick polls
 * LevelManager, adds up time while a level is in play, and compares the state with the one it saw
 * last to notice a level starting or completing. The two report methods only read state, and
 * describe what is on screen when play has stalled or stopped.
 */
#include "autoplay/RunStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

#include "audio/SoundManager.h"
#include "audio/VibratorTool.h"
#include "economy/PlayerData.h"
#include "engine/platform/PlatformBackend.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/GameClock.h"
#include "java/desktop/DesktopSdk.h"
#include "levels/LevelControlBase.h"
#include "levels/LevelControl_Nor.h"
#include "levels/LevelManager.h"
#include "levels/ModelRotate.h"
#include "levels/gun/WaterGun.h"
#include "ui/framework/UIManager.h"
#include "washing/flux/FluxHandler.h"

namespace App {

namespace {

// Counts only time the calling thread spends running, so a difference leaves out sleeping and
// waiting. Both readings of a pair must come from the same thread. 1 s and 500,000,000 ns give
// 1000 + 500 = 1500 ms.
double ThreadCpuMillis() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Takes its own copy because nth_element reorders the values. For an even count it returns the
// upper of the two middle values: {4, 1, 3, 2} gives index 2, which is 3.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

double Mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0 : sum / v.size();
}

}  // namespace

void FrameStats::FrameStart() {
    const auto now = std::chrono::steady_clock::now();
    ++_frame;
    _counting = _frame >= _from;
    // An interval belongs to the frame that began it, hence the strict comparison. With _from = 3,
    // the start of frame 3 stores nothing, and the start of frame 4 stores the length of frame 3.
    // The first call has no earlier start to measure from.
    if (_last && _frame > _from)
        _frameMs.push_back(std::chrono::duration<double, std::milli>(now - *_last).count());
    _last = now;
    _wallStart = now;
    // Read last, so that growing _frameMs above is not charged to the frame's CPU time.
    _cpuStart = ThreadCpuMillis();
}

void FrameStats::UpdateDone() {
    // _counting and both start readings come from FrameStart, so that has to run first in the
    // frame.
    if (!_counting) return;
    _updateMs.push_back(ThreadCpuMillis() - _cpuStart);
    _updateWallMs.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _wallStart)
            .count());
}

void FrameStats::Print() const {
    // N starts leave N - 1 intervals, so with _from at 0 or 1 one is added back: ten starts give
    // nine intervals and print as 10. For a later _from the number of intervals is printed as it
    // is.
    std::printf(
        "frames %zu, median frame time %.2f ms, CPU outside drawing %.2f ms/frame "
        "(median %.2f ms; wall %.2f ms, median %.2f ms)\n",
        _frameMs.size() + (_from > 1 ? 0 : 1), Median(_frameMs), Mean(_updateMs), Median(_updateMs),
        Mean(_updateWallMs), Median(_updateWallMs));
}

// Copes with missing objects: without a normal level control the level figures print as 0, and a
// switch whose owner is missing prints as "?".
void PrintProgress(const char* when) {
    const LevelControl_Nor* nor = LevelManager::Instance().LvControl_Nor();
    const SoundManager* sound = SoundManager::Instance();
    const VibratorTool* vibrator = VibratorTool::Instance();
    auto onOff = [](bool on) { return on ? "on" : "off"; };
    std::printf(
        "progress %s: coins %d, normal level %u (passed %d, highest %u), music %s, sound %s, "
        "vibration %s\n",
        when, PlayerData::Instance().CoinNum(), nor ? nor->CurLvID() : 0,
        nor ? nor->PassLvCount() : 0, nor ? nor->PassLvID() : 0,
        sound ? onOff(sound->MusicOn()) : "?", sound ? onOff(sound->SoundOn()) : "?",
        vibrator ? onOff(vibrator->GetVibatorState()) : "?");
    // Pushes the line out at once; stdout into a pipe or file is normally buffered, and a killed
    // run would lose it.
    std::fflush(stdout);
}

// Meant to run once per frame, since a call adds the whole DeltaTime. The timing part runs on
// every call, the part after the comparison with _last only when the state has changed.
void LevelStats::Tick() {
    const uint64_t frame = Engine::GameClock::FrameCount();
    const ELevelState state = LevelManager::Instance().LevelState();
    const LevelControlBase* control = LevelManager::Instance().LvControl_Current();
    if (state == ELevelState::Play) {
        _outOfPlay = 0;
        _nextOutOfPlayReport = kOutOfPlaySeconds;
    } else {
        _outOfPlay += Engine::GameClock::DeltaTime();
        if (_outOfPlay >= _nextOutOfPlayReport) {
            // The limit moves on while _outOfPlay keeps growing, so reports come at about 60, 120
            // and 180 s and show the whole span.
            _nextOutOfPlayReport += kOutOfPlaySeconds;
            ReportOutOfPlay();
        }
    }
    // Nothing is timed until the level has a positive threshold to measure against.
    if (state == ELevelState::Play && control && control->TmpMaxDirtCount() > 0) {
        const double dt = Engine::GameClock::DeltaTime();
        _seconds += dt;
        const WaterGun* gun = LevelManager::Instance().Gun();
        // Any difference counts as progress, including the -1 set when a level starts. That
        // restarts the stall clock and takes a new base for the ray count.
        if (control->CleanDirtCount() != _lastReleased) {
            _lastReleased = control->CleanDirtCount();
            _sinceRelease = 0;
            _nextStallReport = kStallSeconds;
            _shotsAtRelease = gun ? gun->ShootCount() : 0;
        } else {
            _sinceRelease += dt;
            if (_sinceRelease >= _nextStallReport) {
                _nextStallReport += kStallSeconds;
                ReportStall(control->CleanDirtCount(), control->TmpMaxDirtCount());
            }
        }
        // Multiplying out avoids a rounded division. With a threshold of 200, a count of 190 gives
        // 19000 against 19000 and is not above; 191 is.
        if (control->CleanDirtCount() * 100 > control->TmpMaxDirtCount() * 95) {
            ++_above95;
            _above95Seconds += dt;
        }
        if (LevelManager::Instance().Guide().On()) ++_guided;
    }
    if (state == _last) return;
    const uint32_t id = control ? control->CurLvID() : 0;
    if (state == ELevelState::LoadComplete && !_shownProgress) {
        _shownProgress = true;
        PrintProgress("at start");
    }
    // The timing part has already run for this tick, so whatever it added is wiped here and the
    // sums start with the next tick. The stall clock needs no reset of its own: no real count
    // equals -1, so the next timed tick restarts it.
    if (state == ELevelState::Play) {
        _lastReleased = -1;
        _startFrame = frame;
        _above95 = 0;
        _guided = 0;
        _seconds = 0;
        _above95Seconds = 0;
        const Engine::Platform::MemoryUse memory = Engine::Platform::Memory();
        std::printf(
            "level %d: id %u, mode %d, started at frame %llu, %s %ld kB, heap in use %ld kB\n",
            ++_levels, id, static_cast<int>(LevelManager::Instance().LevelMode()),
            static_cast<unsigned long long>(frame), memory.residentName, memory.residentKb,
            memory.heapInUseKb);
    } else if (state == ELevelState::Complete) {
        // _levels was raised when play began, so both lines of a level carry the same number.
        // Started at frame 500 and completed at 1700, it took 1200 frames.
        std::printf(
            "level %d: complete after %llu frames (%llu above 95 %%, %llu guided), %.1f s "
            "(%.1f s above 95 %%)\n",
            _levels, static_cast<unsigned long long>(frame - _startFrame),
            static_cast<unsigned long long>(_above95), static_cast<unsigned long long>(_guided),
            _seconds, _above95Seconds);
    }
    std::fflush(stdout);
    _last = state;
}

namespace {

// The screens shown, each after a space, with the home button's question when it is up.
std::string ShownScreens() {
    // The leading spaces let callers print "screens%s" without a separator, as in "screens GameUI
    // SettingUI"; with nothing shown the text simply ends after "screens".
    std::string screens;
    for (const char* name :
         {"MenuUI", "GameUI", "SettingUI", "CoinUI", "AboutUsUI", "LevelUI", "ChaLevelUI",
          "GameOverUI", "ShopUI", "LuckyBoxUI", "SurpriseSkinUI", "GetRewardUI"})
        if (UIManager::Instance().IsTheUIShowing(name)) screens += std::string(" ") + name;
    if (Engine::Scene* scene = Engine::Scene::Active())
        if (Engine::GameObject* ask = scene->Find("/UIRoot/MiddleCanvas/GameUI/LeaveAsk");
            ask && ask->ActiveInHierarchy())
            screens += " (leave question)";
    return screens;
}

// Full-screen ads of the desktop SDK stand-in that are up (they take every touch).
size_t FullScreenAds() {
    const auto sdk = Engine::Java::Desktop::InstalledDesktopSdk();
    return sdk ? sdk->Overlays().FullScreen().size() : 0;
}

}  // namespace

void LevelStats::ReportOutOfPlay() const {
    // The string from ShownScreens is a temporary that lives until the end of this statement, so
    // its c_str() stays valid for the call.
    std::printf("no level in play for %.0f s (level state %d): screens%s, %zu ads\n", _outOfPlay,
                static_cast<int>(LevelManager::Instance().LevelState()), ShownScreens().c_str(),
                FullScreenAds());
    std::fflush(stdout);
}

void LevelStats::ReportStall(int32_t released, int32_t threshold) const {
    LevelManager& levels = LevelManager::Instance();
    const LevelGuide& guide = levels.Guide();
    const WaterGun* gun = levels.Gun();
    const ModelRotate* spin = levels.ModelRotate();
    const std::string screens = ShownScreens();
    const size_t ads = FullScreenAds();
    // The model's yaw, and where the dirt left on it stands round the up axis: a turn of the one
    // without the other leaves the jet washing bare model.
    float yaw = 0;
    if (const Engine::Transform* root = levels.ModelRoot()) {
        const Engine::Vec3 ahead = root->TransformDirection({0, 0, 1});
        // The angle is measured from +z towards +x: a model facing (0, 0, 1) has yaw 0, one facing
        // (1, 0, 0) has 90.
        yaw = std::atan2(ahead.x, ahead.z) / Engine::kDeg2Rad;
    }
    std::vector<Engine::Vec3> pieces;
    // Without a handler the list stays empty and the mean stays at zero, so a zero mean says
    // something only when the attached count beside it is above 0.
    if (auto* handler = GameLogic::Flux::FluxHandler::Instance()) handler->AttachedPieces(pieces);
    Engine::Vec3 mean{};
    for (const Engine::Vec3& p : pieces) mean = mean + p;
    if (!pieces.empty()) mean = mean * (1.0f / static_cast<float>(pieces.size()));
    const Engine::Vec3 pose = gun ? gun->MousePosDelta() : Engine::Vec3{};
    // 100.0 makes the share a floating-point division: 45 of 60 prints 75.0 %. The ray count is
    // the gun's running total less the total noted at the last change.
    std::printf(
        "level %d: no piece off for %.0f s at %d of %d (%.1f %%): guide %s, arrow %d, hint %s; "
        "gun control %s, hit %s, %llu rays since the last piece, pose (%.0f, %.0f); model turn "
        "%.2f rad/s, yaw %.0f deg; %zu attached, mean (%.2f, %.2f, %.2f); screens%s, %zu ads\n",
        _levels, _sinceRelease, released, threshold,
        threshold > 0 ? 100.0 * released / threshold : 0.0, guide.On() ? "on" : "off",
        static_cast<int>(guide.Side()), guide.Hint() ? "on" : "off",
        gun && gun->IsControl() ? "yes" : "no", gun && gun->HitModel() ? "yes" : "no",
        static_cast<unsigned long long>(gun ? gun->ShootCount() - _shotsAtRelease : 0), pose.x,
        pose.y, spin ? spin->Speed() : 0.0f, yaw, pieces.size(), mean.x, mean.y, mean.z,
        screens.c_str(), ads);
    std::fflush(stdout);
}

}  // namespace App
