#pragma once
// Game time as every game system sees it: scaled seconds since start as a 32-bit float, constant
// throughout one frame, plus the frame's delta. The frame loop advances it once per frame before
// anything else runs; tests and tools set it by hand. Main thread only.

#include <cstdint>

namespace Engine {

class GameClock {
public:
    // Seconds of game time since start; the same value for the whole frame.
    static float Time();
    // Game seconds between the previous frame and this one (0 before the first frame).
    static float DeltaTime();
    // Frames begun so far.
    static uint64_t FrameCount();
    // Scale applied to real deltas (1 unless changed; the game never changes it).
    static float TimeScale();
    static void SetTimeScale(float scale);

    // Called by the frame loop once at the start of each frame with the real delta in seconds.
    static void BeginFrame(float realDelta);
    // For tests and deterministic tools: set the current game time directly.
    static void SetTime(float time);
    // Back to time 0, frame 0, scale 1.
    static void Reset();
};

}  // namespace Engine
