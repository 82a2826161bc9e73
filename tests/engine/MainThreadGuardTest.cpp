// The main-thread guard at the renderer's and the settings store's entry points.

#include <gtest/gtest.h>

#include "engine/debug/MainThread.h"
#include "engine/render/Renderer.h"
#include "engine/settings/SettingsStore.h"
#include "support/DebugChecks.h"

namespace {

using TestSupport::OnAnotherThread;

TEST(MainThread, TheProcessThreadIsMainUntilAnotherBindsItself) {
    EXPECT_TRUE(Engine::MainThread::IsCurrent());
    // Each flag starts at the opposite of the value expected later, so the checks fail if the
    // lambda never runs.
    bool otherBefore = true, otherAfter = false;
    OnAnotherThread([&] {
        otherBefore = Engine::MainThread::IsCurrent();
        Engine::MainThread::Bind();
        otherAfter = Engine::MainThread::IsCurrent();
    });
    EXPECT_FALSE(otherBefore);
    EXPECT_TRUE(otherAfter);
    EXPECT_FALSE(Engine::MainThread::IsCurrent());
    // Takes the main role back for this thread. The binding outlives the test, so without this
    // line later tests in the process would run on a thread that no longer counts as main.
    Engine::MainThread::Bind();
    EXPECT_TRUE(Engine::MainThread::IsCurrent());
}

TEST(MainThreadGuardDeathTest, RendererIsReachedFromTheMainThreadOnly) {
    SKIP_WITHOUT_DEBUG_CHECKS();
    Engine::Renderer::Instance();  // fine here
    // The call sits inside the death assertion, so the abort happens in a child process. The
    // pattern leaves the text before the function name open.
    EXPECT_DEATH(OnAnotherThread([] { Engine::Renderer::Instance(); }),
                 "main thread only: called from another thread \\(.*Renderer::Instance");
}

TEST(MainThreadGuardDeathTest, TheAppSettingsStoreIsReachedFromTheMainThreadOnly) {
    SKIP_WITHOUT_DEBUG_CHECKS();
    // Dies before the store opens, so no file is touched.
    EXPECT_DEATH(OnAnotherThread([] { Engine::SettingsStore::Instance(); }),
                 "main thread only: called from another thread \\(.*SettingsStore::Instance");
}

}  // namespace
