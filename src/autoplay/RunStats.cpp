#include "autoplay/RunStats.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "audio/SoundManager.h"
#include "audio/VibratorTool.h"
#include "economy/PlayerData.h"
#include "engine/platform/PlatformBackend.h"
#include "engine/time/GameClock.h"
#include "levels/LevelControlBase.h"
#include "levels/LevelControl_Nor.h"
#include "levels/LevelManager.h"

namespace App {

namespace {

double ThreadCpuMillis() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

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
    if (_last && _frame > _from)
        _frameMs.push_back(std::chrono::duration<double, std::milli>(now - *_last).count());
    _last = now;
    _wallStart = now;
    _cpuStart = ThreadCpuMillis();
}

void FrameStats::UpdateDone() {
    if (!_counting) return;
    _updateMs.push_back(ThreadCpuMillis() - _cpuStart);
    _updateWallMs.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _wallStart)
            .count());
}

void FrameStats::Print() const {
    std::printf(
        "frames %zu, median frame time %.2f ms, CPU outside drawing %.2f ms/frame "
        "(median %.2f ms; wall %.2f ms, median %.2f ms)\n",
        _frameMs.size() + (_from > 1 ? 0 : 1), Median(_frameMs), Mean(_updateMs), Median(_updateMs),
        Mean(_updateWallMs), Median(_updateWallMs));
}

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
    std::fflush(stdout);
}

void LevelStats::Tick() {
    const uint64_t frame = Engine::GameClock::FrameCount();
    const ELevelState state = LevelManager::Instance().LevelState();
    const LevelControlBase* control = LevelManager::Instance().LvControl_Current();
    if (state == ELevelState::Play && control && control->TmpMaxDirtCount() > 0) {
        const double dt = Engine::GameClock::DeltaTime();
        _seconds += dt;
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
    if (state == ELevelState::Play) {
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

}  // namespace App
