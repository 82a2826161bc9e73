#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/GameObject.h"

using namespace Engine;

namespace {

class TweenFixture : public ::testing::Test {
protected:
    void TearDown() override {
        TweenManager::Instance().KillAll();
        TweenManager::Instance().Update(0);
    }
    // n frames of dt each.
    static void Run(int frames, float dt) {
        for (int i = 0; i < frames; ++i) TweenManager::Instance().Update(dt);
    }
};

TEST_F(TweenFixture, DelayDurationAndSingleCompletion) {
    std::vector<float> steps;
    int completions = 0;
    Tweens::Float(0, 10, 1.0f, [&](float v) { steps.push_back(v); }).SetDelay(0.5f).OnComplete([&] {
        ++completions;
    });

    Run(2, 0.2f);  // 0.4 s: still waiting
    EXPECT_TRUE(steps.empty());
    Run(1, 0.2f);  // 0.6 s: 0.1 s into the run, the delay's overshoot counts
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_NEAR(steps.back(), 1.0f, 1e-4f);
    Run(3, 0.2f);  // 1.2 s
    EXPECT_NEAR(steps.back(), 7.0f, 1e-4f);
    EXPECT_EQ(completions, 0);
    Run(1, 0.5f);  // past the end: exactly the end value, completion once
    EXPECT_EQ(steps.back(), 10.0f);
    EXPECT_EQ(completions, 1);
    const size_t count = steps.size();
    Run(5, 0.2f);
    EXPECT_EQ(steps.size(), count);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0u);
}

TEST_F(TweenFixture, KillWithoutAndWithCompletion) {
    float value = -1;
    int completions = 0;
    Tween a =
        Tweens::Float(0, 1, 1.0f, [&](float v) { value = v; }).OnComplete([&] { ++completions; });
    Run(1, 0.25f);
    a.Kill();
    EXPECT_FALSE(a.IsActive());
    Run(10, 0.25f);
    EXPECT_NEAR(value, 0.25f, 1e-5f);  // stays where it stood
    EXPECT_EQ(completions, 0);
    a.Kill(true);  // a dead tween ignores further kills
    EXPECT_EQ(completions, 0);

    Tween b =
        Tweens::Float(0, 1, 1.0f, [&](float v) { value = v; }).OnComplete([&] { ++completions; });
    Run(1, 0.25f);
    b.Kill(true);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completions, 1);
    Run(4, 0.25f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenFixture, EasingEndValuesAndIntegerRounding) {
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        const Ease ease = static_cast<Ease>(e);
        SCOPED_TRACE(std::string(EaseName(ease)));
        EXPECT_EQ(EaseFromName(EaseName(ease)), ease);
        EXPECT_EQ(Evaluate(ease, 0), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1), 1.0f);
        std::vector<int> ints;
        float last = 0;
        Tweens::Int(-3, 997, 0.3f, [&](int v) { ints.push_back(v); }).SetEase(ease);
        Tweens::Float(2, 5, 0.3f, [&](float v) { last = v; }).SetEase(ease);
        Run(4, 0.1f);
        ASSERT_FALSE(ints.empty());
        EXPECT_EQ(ints.back(), 997);
        EXPECT_EQ(last, 5.0f);
    }
    EXPECT_FALSE(EaseFromName("Wobbly").has_value());

    // A linear count over whole numbers rounds to the nearest value every step.
    std::vector<int> ints;
    Tweens::Int(0, 3, 1.0f, [&](int v) { ints.push_back(v); });
    Run(5, 0.2f);
    EXPECT_EQ(ints, (std::vector<int>{1, 1, 2, 2, 3}));  // 0.6, 1.2, 1.8, 2.4, 3
    // InOutQuad of an integer range stays symmetric (no integer division inside the curve).
    int mid = 0;
    Tweens::Int(0, 101, 1.0f, [&](int v) { mid = v; }).SetEase(Ease::InOutQuad);
    Run(1, 0.5f);
    EXPECT_EQ(mid, 51);  // 50.5 rounds away from zero
}

TEST_F(TweenFixture, PropertyTweenReadsStartWhenItStartsAndTargetDeathStopsIt) {
    float property = 4;
    Tweens::To([&] { return property; }, [&](float v) { property = v; }, 0, 1.0f).SetDelay(0.1f);
    property = 2;  // changed before the delay ends: the tween starts from here
    Run(1, 0.6f);  // 0.5 s into the run
    EXPECT_NEAR(property, 1.0f, 1e-5f);

    auto widget = GameObject::CreateDetached("Widget");
    int steps = 0;
    Tweens::Float(0, 1, 1.0f, [&](float) { ++steps; }).SetTarget(widget.get());
    Run(1, 0.1f);
    EXPECT_EQ(steps, 1);
    widget.reset();
    Run(3, 0.1f);
    EXPECT_EQ(steps, 1);
}

TEST_F(TweenFixture, CallbacksMayStartAndKillTweens) {
    std::vector<int> order;
    Tween other;
    Tweens::Float(0, 1, 0.1f, [](float) {}).OnComplete([&] {
        order.push_back(1);
        // Started from a completion: steps from the next update on.
        Tweens::Float(0, 1, 0.1f, [&](float) { order.push_back(2); });
        other.Kill();
    });
    other = Tweens::Float(0, 1, 1.0f, [&](float) { order.push_back(3); });
    Run(1, 0.1f);  // first tween completes before `other` steps; `other` is killed
    EXPECT_EQ(order, (std::vector<int>{1}));
    Run(1, 0.1f);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));

    // A zero duration finishes on its first step; KillAll inside an update is safe.
    int completions = 0;
    Tweens::Float(0, 1, 0, [](float) {}).OnComplete([&] {
        ++completions;
        TweenManager::Instance().KillAll();
    });
    Tweens::Float(0, 1, 1, [&](float) { ++completions; });
    Run(2, 0.1f);
    EXPECT_EQ(completions, 1);
}

}  // namespace
