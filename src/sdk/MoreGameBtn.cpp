/*
 * Shows or hides a button by SDK channel and connects its click. The binder must be set before
 * Start, which reads it once.
 */
#include "sdk/MoreGameBtn.h"

#include "engine/scene/GameObject.h"
#include "sdk/RozezaSdkTools.h"

namespace {
MoreGameBtn::ClickBinder& Binder() {
    static MoreGameBtn::ClickBinder binder;
    return binder;
}
}  // namespace

void MoreGameBtn::SetClickBinder(ClickBinder binder) {
    Binder() = std::move(binder);
}

void MoreGameBtn::Start() {
    RozezaSdkTools* sdk = RozezaSdkTools::instance();
    const bool visible = sdk && sdk->GetChannelName() == "oppo";
    gameObject()->SetActive(visible);
    if (visible && Binder()) {
        Binder()(*gameObject(), [] {
            // Looked up again at click time, since the bridge object may be gone by then.
            if (RozezaSdkTools* s = RozezaSdkTools::instance()) s->LeisureGameSubject();
        });
    }
}
