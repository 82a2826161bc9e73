/*
 * Runs the application host for two frames and checks the order of everything that reports in,
 * then checks command line parsing on its own. Components, frame hooks, world phases and event
 * listeners all append to one global journal, and comparing it with a literal list turns call
 * order into plain data. The order of entries is the contract here, so a new phase or a moved call
 * shows up as a changed list.
 */
#include "engine/platform/AppHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/time/GameClock.h"

using namespace Engine;

namespace {

// Global because the components are created by the engine and have no link to the test's locals;
// it must be cleared before each sequence that is compared.
std::vector<std::string> g_journal;

class Recorder : public ComponentBase<Recorder> {
protected:
    void Start() override { g_journal.push_back("Start"); }
    void Update() override {
        g_journal.push_back("Update");
        // The key state is polled inside Update, so this entry shows that the key press was still
        // visible when components ran.
        if (Input::Instance().BackKeyDown()) g_journal.push_back("Update:back");
    }
    void LateUpdate() override { g_journal.push_back("LateUpdate"); }
    void OnApplicationPause(bool paused) override {
        g_journal.push_back(paused ? "Pause(true)" : "Pause(false)");
    }
    void OnApplicationQuit() override { g_journal.push_back("Quit"); }
};

// Its single entry marks the moment when a deferred Destroy really takes effect.
class Dying : public ComponentBase<Dying> {
protected:
    void OnDestroy() override { g_journal.push_back("Destroyed"); }
};

TEST(AppHost, FrameOrderHooksAndEvents) {
    g_journal.clear();
    AppHost host;
    AppOptions o;
    o.width = 64;
    o.height = 64;
    o.hidden = true;
    // Run returns by itself after this many frames; with a fixed step of 0.5 s the result does not
    // depend on the speed of the machine.
    o.frames = 2;
    o.fixedDt = 0.5f;
    ASSERT_TRUE(host.Open(o));
    Scene scene;
    Scene::SetActive(&scene);
    // The clock is global, so time left over from elsewhere would spoil the check for exactly 1 s
    // below.
    GameClock::Reset();
    GameObject::Create("Main")->AddComponent<Recorder>();
    GameObject* doomed = GameObject::Create("Doomed");
    doomed->AddComponent<Dying>();

    host.AddFrameHook(FramePhase::FrameStart, [] { g_journal.push_back("FrameStart"); });
    host.AddFrameHook(FramePhase::AfterComponents, [&] {
        g_journal.push_back("AfterComponents");
        // Destroy only schedules the removal, as the later position of "Destroyed" in the journal
        // shows. Clearing the pointer keeps the second frame, which runs this hook again, from
        // destroying the same object twice.
        if (doomed) Scene::Destroy(doomed), doomed = nullptr;
    });
    host.AddFrameHook(FramePhase::AfterRender, [] { g_journal.push_back("AfterRender"); });
    WorldPhases world;
    world.Update = [](float dt) { g_journal.push_back("World(" + std::to_string(dt) + ")"); };
    world.SubmitDraw = [] { g_journal.push_back("WorldDraw"); };
    host.SetWorldPhases(std::move(world));
    host.AddAppListener(AppEvent::Pause, [] { g_journal.push_back("listener:pause"); });
    host.AddAppListener(AppEvent::Quit, [] { g_journal.push_back("listener:quit"); });
    host.AddAppListener(AppEvent::BackKey, [] { g_journal.push_back("listener:back"); });

    EXPECT_EQ(host.Run(scene), 0);
    EXPECT_FLOAT_EQ(GameClock::Time(), 1.0f);  // two fixed steps of 0.5 s
    // Built with the same to_string call as the journal entry, so both sides print the number the
    // same way.
    const std::string stepped = "World(" + std::to_string(0.5f) + ")";
    // Start appears once, just before the first Update, and the second frame has neither Start nor
    // Destroyed. At the end, quit listeners hear the event before the components do.
    const std::vector<std::string> frames = {"FrameStart",      "Start",         "Update",
                                             "AfterComponents", stepped,         "LateUpdate",
                                             "WorldDraw",       "AfterRender",
                                             "Destroyed",  // flushed at the very end of the frame
                                             "FrameStart",      "Update",        "AfterComponents",
                                             stepped,           "LateUpdate",    "WorldDraw",
                                             "AfterRender",     "listener:quit", "Quit"};
    EXPECT_EQ(g_journal, frames);

    // Pause/resume: one event per change, to listeners and components; back key reaches
    // listeners at once and the components in the same frame.
    g_journal.clear();
    host.RaiseAppEvent(scene, AppEvent::Pause);
    host.RaiseAppEvent(scene, AppEvent::Pause);  // minimise + focus loss: still one pause
    EXPECT_TRUE(host.IsPaused());
    host.RaiseAppEvent(scene, AppEvent::Resume);
    // Resume has no listener registered in this test, so it leaves only the component's entry. The
    // second Pause adds nothing, since the host was already paused.
    EXPECT_EQ(g_journal,
              (std::vector<std::string>{"listener:pause", "Pause(true)", "Pause(false)"}));
    g_journal.clear();
    host.RaiseAppEvent(scene, AppEvent::BackKey);
    // Components poll for the key, so they need an update to notice it; the listener has already
    // been called from RaiseAppEvent.
    scene.RunUpdate();
    EXPECT_EQ(g_journal, (std::vector<std::string>{"listener:back", "Update", "Update:back"}));

    // The scene must stop being the active one before it goes out of scope at the end of the test.
    Scene::SetActive(nullptr);
    host.Close();
}

TEST(AppOptions, ParsesCommonFlagsAndPassesTheRest) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
        int frames, width, height;
        float dt;
        const char* shot;
        size_t rest;
    };
    // A window of 540 by 960, zero frames and a zero step are the defaults that remain when a flag
    // is absent or its value is refused. In the second case "--level" and "3" are unknown to the
    // parser, so both are handed back in rest, which makes its size 2.
    const Case cases[] = {
        {{"--frames", "30", "--screenshot", "a.png"}, true, 30, 540, 960, 0, "a.png", 0},
        {{"--window=720x1280", "--fixed-dt=0.02", "--level", "3"},
         true,
         0,
         720,
         1280,
         0.02f,
         "",
         2},
        {{"--frames", "-1"}, false, 0, 540, 960, 0, "", 0},
        {{"--window", "720"}, false, 0, 540, 960, 0, "", 0},
        {{"--fixed-dt", "0"}, false, 0, 540, 960, 0, "", 0},
        {{"--frames"}, false, 0, 540, 960, 0, "", 0},
    };
    for (const Case& c : cases) {
        // The first argument is the program's name, as in main, and is not parsed as a flag.
        std::vector<const char*> argv = {"prog"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        AppOptions o;
        ParsedArgs r = ParseAppArgs(static_cast<int>(argv.size()), argv.data(), o);
        SCOPED_TRACE(c.args[0]);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(o.frames, c.frames);
        EXPECT_EQ(o.width, c.width);
        EXPECT_EQ(o.height, c.height);
        EXPECT_FLOAT_EQ(o.fixedDt, c.dt);
        EXPECT_EQ(o.screenshot, c.shot);
        EXPECT_EQ(r.rest.size(), c.rest);
    }
}

}  // namespace
