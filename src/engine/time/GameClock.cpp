#include "engine/time/GameClock.h"

namespace Engine {
namespace {
// The engine has exactly one game clock, like it has one frame loop.
struct ClockState {
    double time = 0.0;  // accumulated in double so long sessions keep sub-frame precision
    float delta = 0.0f;
    float scale = 1.0f;
    uint64_t frames = 0;
};
ClockState& State() {
    static ClockState state;
    return state;
}
}  // namespace

float GameClock::Time() {
    return static_cast<float>(State().time);
}
float GameClock::DeltaTime() {
    return State().delta;
}
uint64_t GameClock::FrameCount() {
    return State().frames;
}
float GameClock::TimeScale() {
    return State().scale;
}
void GameClock::SetTimeScale(float scale) {
    State().scale = scale;
}

void GameClock::BeginFrame(float realDelta) {
    ClockState& s = State();
    s.delta = realDelta * s.scale;
    s.time += s.delta;
    ++s.frames;
}

void GameClock::SetTime(float time) {
    State().time = time;
}

void GameClock::Reset() {
    State() = ClockState{};
}

}  // namespace Engine
