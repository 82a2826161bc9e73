// Hooking audio into an app host lives apart from the loader, so programs and tests that call
// DeliverCompleted themselves do not pull in the host.

#include "engine/audio/AudioClipLoader.h"
#include "engine/platform/AppHost.h"

namespace Engine {

void AudioClipLoader::AttachTo(AppHost& host) {
    // Once per host: a second call must not advance the same frame twice.
    static AppHost* attached = nullptr;
    if (attached == &host) return;
    attached = &host;
    host.AddFrameHook(FramePhase::FrameStart,
                      [] { AudioClipLoader::Instance().DeliverCompleted(); });
}

}  // namespace Engine
