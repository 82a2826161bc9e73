// Hooking the tween manager into an app host lives apart from the manager, so programs and
// tests that drive Update themselves do not pull in the host.

#include "engine/platform/AppHost.h"
#include "engine/time/GameClock.h"
#include "engine/tween/TweenManager.h"

namespace Engine {

void TweenManager::AttachTo(AppHost& host) {
    // Once per host: a second call must not advance the same frame twice.
    static AppHost* attached = nullptr;
    if (attached == &host) return;
    attached = &host;
    host.AddFrameHook(FramePhase::FrameStart,
                      [] { TweenManager::Instance().Update(GameClock::DeltaTime()); });
}

}  // namespace Engine
