/*
 * Checks the animator's state machine and the reader that builds controllers from JSON. Most tests
 * use a rig with a child named Gun, call Play, move time forward by fixed steps, and then compare
 * the transforms and a journal of enter and exit callbacks. Play only requests a state; the switch
 * happens in the next advance, so each test steps before it looks at the outcome. One test goes
 * through the scene update and the game clock instead of advancing directly, and the last covers
 * named behaviours and rejected data.
 */
#include "engine/animation/Animator.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/time/GameClock.h"

using namespace Engine;

namespace {

// Writes "enter:<state>" / "exit:<state>@<normalized time>" into a journal.
class Journal : public StateMachineBehaviour {
public:
    explicit Journal(std::vector<std::string>* into) : log(into) {}
    std::vector<std::string>* log;
    // Optional. It runs after the exit has been logged, so a callback that calls Play cannot hide
    // the entry.
    std::function<void(Animator&, std::string_view)> onExit;

    void OnStateEnter(Animator&, const AnimatorStateInfo& s, int) override {
        log->push_back("enter:" + std::string(s.name));
    }
    void OnStateExit(Animator& a, const AnimatorStateInfo& s, int layer) override {
        char t[16];
        std::snprintf(t, sizeof t, "%.2f", s.normalizedTime);
        log->push_back("exit:" + std::string(s.name) + "@" + t + "/" + std::to_string(layer));
        if (onExit) onExit(a, s.name);
    }
};

// Gun-like controller: show once then idle (looping), hide once then hidden.
const char* kController = R"({
  "defaultState": "none",
  "states": [
    { "name": "none" },
    { "name": "enter", "next": "idle",
      "clip": { "tracks": [ { "path": "", "property": "position",
                              "keys": [[0, 0, 0, -1], [0.5, 0, 0, 0]] } ] } },
    { "name": "idle", "loop": true,
      "clip": { "tracks": [ { "path": "", "property": "position",
                              "keys": [[0, 0, 0, 0], [1, 1, 0, 0]] } ] } },
    { "name": "exit", "next": "hidden",
      "clip": { "tracks": [ { "path": "Gun", "property": "euler",
                              "keys": [[0, 0, 0, 0], [0.4, 0, 180, 0]] },
                            { "path": "", "property": "scale",
                              "keys": [[0, 1, 1, 1], [0.4, 0, 0, 0]] } ] } },
    { "name": "hidden" }
  ] })";

// A rejected controller fails the test with the reader's message but still returns null, so a
// caller that cannot go on must check the result.
std::shared_ptr<AnimatorController> Controller(const char* text = kController) {
    std::string error;
    auto ctrl = ReadAnimatorController(nlohmann::json::parse(text), error);
    EXPECT_TRUE(ctrl) << error;
    return ctrl;
}

class AnimatorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Scene::SetActive(&scene);
        rig = GameObject::Create("Rig");
        gun = GameObject::Create("Gun", rig->transform());
        anim = rig->AddComponent<Animator>();
        anim->SetController(Controller());
        // One journal object is attached to all five states, so their callbacks land in a single
        // sequence.
        journal = std::make_shared<Journal>(&log);
        for (const char* s : {"none", "enter", "idle", "exit", "hidden"})
            anim->AddBehaviour(s, journal);
    }
    void TearDown() override { Scene::SetActive(nullptr); }
    // Advances the animator directly, so neither the game clock nor the scene update plays a part.
    void Steps(int n, float dt) {
        for (int i = 0; i < n; ++i) anim->Advance(dt);
    }

    Scene scene{"anim"};
    GameObject* rig = nullptr;
    GameObject* gun = nullptr;
    Animator* anim = nullptr;
    std::vector<std::string> log;
    std::shared_ptr<Journal> journal;
};

TEST_F(AnimatorFixture, PlaysOnceThenHandsOverWithLeftoverTime) {
    // The first step brings the animator into its default state, which the log records as
    // "enter:none".
    Steps(1, 0.1f);
    EXPECT_EQ(anim->CurrentStateName(), "none");
    anim->Play("enter");
    EXPECT_EQ(anim->CurrentStateName(), "none");  // switches in the next update
    Steps(1, 0.25f);
    EXPECT_EQ(anim->CurrentStateName(), "enter");
    // The clip moves z from -1 to 0 in 0.5 s, so 0.25 s gives -0.5.
    EXPECT_NEAR(rig->transform()->LocalPosition().z, -0.5f, 1e-5f);
    Steps(1, 0.35f);  // 0.6 s: 0.1 s into the looping idle
    EXPECT_EQ(anim->CurrentStateName(), "idle");
    // The idle clip moves x from 0 to 1 in one second, so the 0.1 s left over from the hand-over
    // gives 0.1.
    EXPECT_NEAR(rig->transform()->LocalPosition().x, 0.1f, 1e-5f);
    EXPECT_EQ(rig->transform()->LocalPosition().z, 0.0f);  // enter's last pose kept
    Steps(1, 1.0f);                                        // loops round
    // The idle time is now 1.1 s, which wraps to 0.1 s in the one-second loop, and no exit is
    // logged for the wrap.
    EXPECT_NEAR(rig->transform()->LocalPosition().x, 0.1f, 1e-4f);
    // "none" has no clip and reports 1.00 although it was left after a single 0.1 s step. "enter"
    // also reports 1.00, not the overshoot of the step that ended it.
    EXPECT_EQ(log, (std::vector<std::string>{"enter:none", "exit:none@1.00/0", "enter:enter",
                                             "exit:enter@1.00/0", "enter:idle"}));
}

TEST_F(AnimatorFixture, ExitStateReportsItsEndOnceAndPosesAChildPath) {
    anim->Play("exit");
    Steps(1, 0.2f);
    // At 0.2 s of 0.4 s both tracks are half done: 90 of 180 degrees on the child and scale 0.5 on
    // the rig.
    EXPECT_NEAR(gun->transform()->LocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NEAR(rig->transform()->LocalScale().x, 0.5f, 1e-5f);
    // Drops the entries made on the way into this state, so the log holds only what its end
    // produces.
    log.clear();
    Steps(1, 0.19f);  // 0.39 s: not yet
    EXPECT_TRUE(log.empty());
    // The time reaches 0.41 s, just past the 0.4 s clip. The exit is still reported at 1.00 and
    // the last keys are applied in full.
    Steps(1, 0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"exit:exit@1.00/0", "enter:hidden"}));
    EXPECT_NEAR(gun->transform()->LocalEulerAngles().y, 180.0f, 1e-3f);
    EXPECT_EQ(rig->transform()->LocalScale(), Vec3(0, 0, 0));
    Steps(10, 0.1f);  // "hidden" has no next state: no further exits
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(AnimatorFixture, PlayRulesAndCallbacksThatPlay) {
    LogCapture capture;
    anim->Play("missing");
    EXPECT_EQ(capture.Count(LogLevel::Warning, "Animator on Rig: no state named 'missing'"), 1);
    anim->Play("idle");
    Steps(1, 0.3f);
    anim->Play("idle");  // already current: keeps its time
    Steps(1, 0.1f);
    // 0.3 s plus 0.1 s of a one-second clip gives 0.4; a restart by the second Play would have
    // given 0.1.
    EXPECT_NEAR(anim->NormalizedTime(), 0.4f, 1e-5f);
    anim->Play("idle", 0, 0.0f);  // explicit start: restarts without leaving the state
    log.clear();
    Steps(1, 0.1f);
    EXPECT_NEAR(anim->NormalizedTime(), 0.1f, 1e-5f);
    // A restart within the same state calls neither exit nor enter, so behaviours cannot notice it
    // through these two callbacks.
    EXPECT_TRUE(log.empty());

    // Leaving a state by Play reports the exit too; an exit callback may pick the next state.
    journal->onExit = [](Animator& a, std::string_view s) {
        // The name check matters because the callback also fires when idle is left, and playing
        // "enter" there would replace the requested "exit".
        if (s == "exit") a.Play("enter");
    };
    anim->Play("exit");
    Steps(1, 0.1f);
    log.clear();
    // The state's time reaches 0.6 s, past the 0.4 s clip, so the exit fires and the callback
    // calls Play.
    Steps(1, 0.5f);
    // The state chosen in the callback wins over the controller's own "hidden", which never logs
    // an enter. The new state is entered on the following step.
    EXPECT_EQ(log, (std::vector<std::string>{"exit:exit@1.00/0"}));
    Steps(1, 0.1f);
    EXPECT_EQ(anim->CurrentStateName(), "enter");
}

TEST_F(AnimatorFixture, RunsByGameTimeInTheSceneAndRestartsWhenEnabled) {
    // The clock is shared by the whole process, so it is reset here and again at the end to keep
    // tests independent.
    GameClock::Reset();
    anim->Play("enter");
    scene.RunStarts();
    // The animator takes its step from this frame time, so one update reaches the middle of the
    // 0.5 s clip.
    GameClock::BeginFrame(0.25f);
    scene.RunUpdate();
    EXPECT_EQ(anim->CurrentStateName(), "enter");
    EXPECT_NEAR(rig->transform()->LocalPosition().z, -0.5f, 1e-5f);
    rig->SetActive(false);
    rig->SetActive(true);
    GameClock::BeginFrame(0.1f);
    scene.RunUpdate();
    // Disabling dropped the "enter" state: after re-enabling, the animator begins again from the
    // default state.
    EXPECT_EQ(anim->CurrentStateName(), "none");
    GameClock::Reset();
}

TEST(AnimatorData, NamedBehavioursAreMadePerAnimatorAndBadDataIsReported) {
    int made = 0;
    StateMachineBehaviours::Register("Counter", [&made] {
        ++made;
        return std::make_shared<StateMachineBehaviour>();
    });
    // Reading accepts the unknown name "Nope"; it is reported only when an animator with this
    // controller runs.
    auto ctrl = Controller(R"({"states":[{"name":"a","behaviours":["Counter","Nope"]}]})");
    ASSERT_TRUE(ctrl);
    EXPECT_EQ(ctrl->defaultState, "a");  // the first state when none is named
    Scene scene;
    Scene::SetActive(&scene);
    auto original = GameObject::CreateDetached("T");
    original->AddComponent<Animator>()->SetController(ctrl);
    GameObject* one = scene.Instantiate(*original);
    GameObject* two = scene.Instantiate(*original);
    LogCapture capture;
    one->GetComponent<Animator>()->Advance(0.1f);
    two->GetComponent<Animator>()->Advance(0.1f);
    // Each clone makes its own instance on its own behalf. The template is never advanced and
    // makes none.
    EXPECT_EQ(made, 2);
    EXPECT_EQ(capture.Count(LogLevel::Error,
                            "Animator on T(Clone): state 'a' names unknown behaviour 'Nope'"),
              2);
    Scene::SetActive(nullptr);

    struct Case {
        const char* json;
        // Null means that the wording is not checked, only that some message was given.
        const char* error;
    };
    // The rotation key [0,1,1,1] has four numbers, one short of the time plus four values that
    // this property needs.
    const Case bad[] = {
        {R"({"states":[{"name":"a","next":"b"}]})", "state 'a' moves on to unknown state 'b'"},
        {R"({"states":[{"name":"a"},{"name":"a"}]})", "state 'a' is defined twice"},
        {R"({"defaultState":"x","states":[{"name":"a"}]})", "default state 'x' does not exist"},
        {R"({"states":[{"name":"a","clip":{"tracks":[{"property":"colour","keys":[[0,1,1,1]]}]}}]})",
         "state 'a': unknown track property 'colour'"},
        {R"({"states":[{"name":"a","clip":{"tracks":[{"property":"rotation","keys":[[0,1,1,1]]}]}}]})",
         "state 'a': track '' (rotation): a key must be 5 numbers [time, values...]"},
        {R"({"states":[{"name":"a","loop":"yes"}]})", nullptr},  // mistyped: the library's text
        {R"([1,2])", "an animator controller needs a list of states"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.json);
        std::string error;
        // Bad data gives a null controller and fills the error text instead of throwing.
        EXPECT_FALSE(ReadAnimatorController(nlohmann::json::parse(c.json), error));
        if (c.error)
            EXPECT_EQ(error, c.error);
        else
            EXPECT_FALSE(error.empty());
    }
}

}  // namespace
