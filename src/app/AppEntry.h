#pragma once
// The app entry: the one component the start scene carries from the beginning, on the object
// "Main". When the scene starts it brings every manager up in a fixed order and launches the
// game; every frame it advances the scheduler and handles the back key; it saves the settings
// store whenever the app may be killed (pause, resume, quit, back key).
//
// Start-up order (each step completes before the next): online pacing values, config tables
// (with localization), sound, screens, coins, skins, the skin preview (one free view), levels
// (with the washing world, the water gun and the splash pool), game flow, analytics, the ad
// manager, the ad placement, the reward windows (last: they read the normal track); then the
// game flow opens the menu and loads the current level behind it, the banner shows and the
// music starts.

#include <functional>
#include <string>
#include <vector>

#include "framework/singleton/ScenoSingleton.h"

class Main : public ScenoSingleton<Main> {
public:
    struct StartupStep {
        std::string name;
        std::function<void()> run;
    };

    // The start-up sequence in order.
    static std::vector<StartupStep> StartupSteps();
    // Runs the sequence once (later calls do nothing); the scene start calls it.
    void RunStartup();
    bool Started() const { return _started; }
    // Names of the steps run so far, in order.
    const std::vector<std::string>& CompletedSteps() const { return _completedSteps; }

    // One frame step: the scheduler, then the back key.
    void FrameStep();

    // Before every other component: the scheduler's timers run first in the frame.
    int ExecutionOrder() const override { return -1000; }

protected:
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    std::vector<std::string> _completedSteps;
    bool _started = false;
};
